// Our reader of the settings file against the system's profile reader: the
// same files to both, every answer compared.
#include "support/temp_folder.h"
#include "support/win_profile_readers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Makes a string of every byte of a literal but its closing null, so nulls inside it stay; a
// string built from a char pointer would stop at the first one, e.g. bytes("a\0b") holds three
// bytes.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the literal's closing null, hence N - 1.
    return std::string(literal, N - 1);
}

TEST(SettingsReader, AnswersAsTheSystemReaderOnFilesMadeByHand) {
    support::TempFolder folder;
    const std::string files[] = {
        "",
        "[Option]\r\nautorun=1\r\nmin=5\r\nsec=7\r\nfpath=C:\\pics\r\nSelected=2\r\n",
        "[Option\r\nmin=5\r\n[Option]]\r\nsec=6\r\n",
        "[option]\r\nMIN = 5 \r\n min=6\r\n[Option]\r\nsec=7\r\n",
        "[ Option ] ; c\r\n;min=1\r\n\"min\"=2\r\nmin\r\nmin=3\r\n",
        "[Option]\rmin=5\rsec=a\rb\n\r\nfpath=\" C:\\a b \"\r\nSelected='1'\r\nhide=\"\r\n",
        "\xEF\xBB\xBF[Option]\r\nfpath=C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\r\n",
        bytes("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0m\0i\0n\0=\0" "5\0"),
        bytes("[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0m\0i\0n\0=\0" "5\0"),  // UTF-16 without a mark: not read
        bytes("[Option]\r\nmin=5\0 6\r\nsec\0x=7\r\n"),
        "\x0B[Option]\x1A\r\n\x0Cmin\x1A=\x0B" "5\x0C\r\n\xC2\xA0sec=6\r\n",
        "\xEF\xBB\xBF[Option]\rmin=\xE0" "5\rsec=\xC3\r\nfpath=\xED\xA0\xBD\r\n",  // bytes that are no UTF-8
        bytes("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0m\0i\0n\0=\0\x3D\xD8" "5\0"),   // an unpaired surrogate
        bytes("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\n\0m\0i\0n\0=\0" "5\0x"),       // an odd last byte
        "[Option]\r\nfpath=\"" + std::string(2046, 'v') + "\"\r\nmin=\"" + std::string(2047, 'v') +
            "\"\r\nsec=" + std::string(3000, 'v') + "\r\n",
    };
    for (const std::string& file : files) {
        // Names the failing file by its first 80 bytes, enough to tell the cases apart.
        SCOPED_TRACE(file.substr(0, 80));
        // Each file goes to both readers; each difference reported becomes a failure of its own.
        for (const auto& d : wintest::compareProfileReaders(file, folder.path())) ADD_FAILURE() << wintest::describe(d);
    }
}

TEST(SettingsReader, AnswersAsTheSystemReaderOnGeneratedFiles) {
    support::TempFolder folder;
    // A fixed seed makes the same 1500 files on every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    for (int i = 0; i < 1500; ++i) {
        const std::string file = wintest::generatedProfile(random);
        const auto differences = wintest::compareProfileReaders(file, folder.path());
        for (const auto& d : differences) ADD_FAILURE() << "file " << i << ": " << wintest::describe(d);
        // Stops at the first file that differs, so the failures listed come from one file only.
        if (!differences.empty()) break;
    }
}

}  // namespace
