/*
 * Runs a differential test of the program's settings reader against the Windows profile API.
 * compareProfileReaders writes the given bytes to new files and gathers section and key names from
 * the settings' option keys and from the file's own text. It asks settings::IniFile and
 * GetPrivateProfileStringW about every section and key pair and keeps the pairs whose answers
 * differ. generatedProfile makes random input for it out of fixed pieces, then encodes the text
 * one of several ways, and describe turns a difference into a printable line. The static file
 * counter is the only shared state; with the process id it keeps every file name new within a run.
 */
#include "support/win_profile_readers.h"

#include "platform/text.h"
#include "settings/core/options.h"
#include "settings/ini_file.h"

#include <windows.h>

#include <fstream>
#include <set>

namespace wintest {
namespace {

// The default both readers get for an absent key, so an absent key gives the same text on both
// sides. Its first byte is a control byte, which describe prints as \x01.
const char kMissing[] = "\x01<missing>";

// Asks the system's reader through the wide API with a 2048-unit buffer. The call returns the
// count of units copied without the terminator, so resizing to n drops the unused tail. Any longer
// value comes back cut at 2047 units.
std::string systemAnswer(const std::string& file, const std::string& section, const std::string& key) {
    std::wstring buffer(2048, L'\0');
    const DWORD n = GetPrivateProfileStringW(platform::widen(section).c_str(), platform::widen(key).c_str(),
                                             platform::widen(kMissing).c_str(), buffer.data(), 2048,
                                             platform::widen(file).c_str());
    buffer.resize(n);
    return platform::narrow(buffer);
}

// Accepts only names of 1 to 40 printable ASCII characters without spaces, so a name picked out of
// a damaged or non-ASCII line is not asked about. Bytes of 0x80 and above are rejected either way:
// as negative values where char is signed, or as above 0x7E.
bool isAsciiName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

// Strips spaces, tabs and CRs at both ends, and an all-blank string gives empty. Example: " min\t"
// gives "min".
std::string trimmedAscii(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The names a file holds, read loosely from its ASCII bytes (every other
// byte of a UTF-16 file is then skipped): section names and key names.
void namesIn(const std::string& bytes, std::set<std::string>& sections, std::set<std::string>& keys) {
    // Dropping zero bytes turns the ASCII characters of a UTF-16 file into plain text. The other
    // bytes stay, and isAsciiName filters them later.
    std::string ascii;
    for (char c : bytes)
        if (c != '\0') ascii += c;
    std::size_t start = 0;
    // Stops once sections and keys hold 24 names together, counting those the caller already put
    // in. If those already reach 24, no name is read from the file.
    while (start < ascii.size() && sections.size() + keys.size() < 24) {
        std::size_t lf = ascii.find('\n', start);
        if (lf == std::string::npos) lf = ascii.size();
        const std::string line = trimmedAscii(ascii.substr(start, lf - start));
        start = lf + 1;
        // A header gives the text between '[' and the last ']', or the rest of the line when there
        // is no ']'. Example: "[Option]]" gives substr(1, 7) = "Option]", which isAsciiName
        // accepts.
        if (!line.empty() && line[0] == '[') {
            const std::string name = line.substr(1, line.rfind(']') == std::string::npos ? std::string::npos
                                                                                        : line.rfind(']') - 1);
            if (isAsciiName(name)) sections.insert(name);
        }
        // Every line, headers included, also offers the text before its first '=' as a key, and a
        // line without '=' offers itself whole. So "[Option]" is asked as a key too.
        const std::string key = trimmedAscii(line.substr(0, line.find('=')));
        if (isAsciiName(key)) keys.insert(key);
    }
}

// Keeps printable ASCII other than the backslash and turns every other byte, the backslash
// included, into \xHH. A literal backslash can then never be mistaken for an escape. Example:
// "a\tb" gives a\x09b.
std::string escaped(const std::string& s) {
    std::string out;
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A value cut at the reader's 2047 UTF-16 units inside a surrogate pair: the
// system keeps the pair's first half (U+FFFD once converted), ours stops
// before the character.
bool halfCharacterAtTheCut(const ReaderDifference& d) {
    // Both conditions must hold: the system's answer must be ours plus the UTF-8 of U+FFFD, and it
    // must be exactly 2047 UTF-16 units, the most that the 2048-unit buffer of systemAnswer holds.
    return d.system == d.ours + "\xEF\xBF\xBD" && platform::widen(d.system).size() == 2047;
}

// Picks one element of a fixed array uniformly. N comes from the array's type, so adding a piece
// needs no count kept elsewhere.
template <std::size_t N>
const char* pick(std::mt19937& random, const char* const (&pieces)[N]) {
    return pieces[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Encodes UTF-8 text as UTF-16 bytes without a mark, splitting each unit into its high and low
// byte in the order asked. A character outside the BMP comes through as the two units that widen
// produces.
std::string utf16(const std::string& utf8, bool bigEndian) {
    const std::wstring wide = platform::widen(utf8);
    std::string out;
    for (wchar_t c : wide) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

}  // namespace

// Each call deletes the files it wrote before returning, so folder holds no more files afterwards
// than before.
std::vector<ReaderDifference> compareProfileReaders(const std::string& bytes, const std::string& folder) {
    // Counts across every call in the process, so with the process id each file gets a name no
    // earlier call used.
    static unsigned counter = 0;
    auto put = [&](const std::string& contents) {
        const std::string file = folder + "reader" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++counter) + ".ini";
        // Binary and truncating, so the bytes reach the disk unchanged, zero bytes and lone CRs
        // included. The stream closes when the lambda returns, before either reader opens the
        // file.
        std::ofstream out(platform::widen(file).c_str(), std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return file;
    };
    // A UTF-16 file of an odd length: the system's reader makes a last unit of
    // the odd byte and a byte past what it read (another one at every run); ours
    // drops the odd byte. The system is asked about the file without it.
    const bool utf16 = bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0);
    const std::string ourFile = put(bytes);
    // A second, shortened file is written only for an odd-length UTF-16 file. Otherwise both
    // readers get the same path, and both DeleteFileW calls below name that one file.
    const std::string systemFile = utf16 && bytes.size() % 2 ? put(bytes.substr(0, bytes.size() - 1)) : ourFile;

    // The three spellings of the section, every option key and MIN are always asked, whatever the
    // file holds.
    std::set<std::string> sections = {"Option", "option", "OPTION"}, keys;
    for (const settings::OptionKey& key : settings::optionKeys()) keys.insert(key.name);
    keys.insert("MIN");
    namesIn(bytes, sections, keys);

    // Our reader parses the file once and answers every pair from those contents, while the system
    // is asked anew for each pair.
    const settings::IniFile::Contents ours = settings::IniFile(ourFile).read();
    std::vector<ReaderDifference> differences;
    for (const std::string& section : sections) {
        for (const std::string& key : keys) {
            // Values reach the program's windows as UTF-16, as the system's answers do.
            const std::string ourAnswer = platform::narrow(platform::widen(ours.value(section, key, kMissing)));
            ReaderDifference d{section, key, ourAnswer, systemAnswer(systemFile, section, key)};
            // A pair is kept only when the texts differ and the difference is not the half
            // character at the 2047-unit cut.
            if (d.ours != d.system && !halfCharacterAtTheCut(d)) differences.push_back(d);
        }
    }
    DeleteFileW(platform::widen(ourFile).c_str());
    DeleteFileW(platform::widen(systemFile).c_str());
    return differences;
}

std::string generatedProfile(std::mt19937& random) {
    static const char* const headers[] = {
        "[Option]", "[option]", "[OPTION]", "[ Option ]", "[Option", "[Option]]", "[Option] ; mine", "  [Option]",
        "[Opt]ion]", "[Other]", "[]", "[Opt\xC4\xB0on]", "\t[Option]\t", "[Option]x]", "[Option\xC2\xA0]",
        "\xE3\x80\x80[Option]"};
    static const char* const names[] = {
        "min", "MIN", " min ", "min\t", "m\xC4\xB0n", "Selected", "SELECTED", "fpath", ";min", "#min", "min x", "",
        "\x1A" "min", "min\xC2\xA0", "\xE3\x80\x80min", "autorun", "Autorun", "changetime", "sec", "[Option",
        "min\r", "\xE2\x80\x8Bmin", "\xC2\x85min", "mi\xE2\x80\xA8n", "clo\xE2\x84\xAAse", "hide"};
    static const char* const separators[] = {"=", " = ", "\t=\t", "==", "= ", "", "=\xC2\xA0", "\xE3\x80\x80="};
    static const char* const values[] = {
        "5", "", " 5 ", "\"5\"", "'5'", "\"5", "\"", "'", "\"a\"b\"", "a\rb", "C:\\pics", "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE",
        "\xC2\xA0x\xC2\xA0", "x\x1A", "\" 5 \"", "'5\"", "\xF0\x9F\x98\x80", "caf\xC3\xA9", "5 ; note", "=5"};
    static const char* const endings[] = {"\r\n", "\r\n", "\n", "\r", "", "\r\r\n", " \r\n"};

    std::string text;
    // From 0 to 12 lines. Each line is a header in 2 cases of 10, a ';' comment holding a name in
    // 1 case of 10, and otherwise a name, a separator and a value.
    const int lines = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < lines; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 2) {
            text += pick(random, headers);
        } else if (kind == 2) {
            text += ";";
            text += pick(random, names);
        } else {
            text += pick(random, names);
            text += pick(random, separators);
            // One value in 16 is a long one of 2044 to 2050 bytes instead of a listed piece.
            if (std::uniform_int_distribution<int>(0, 15)(random) == 0) {
                // Around the reader's 2047 units, with or without quotes.
                const int length = std::uniform_int_distribution<int>(2044, 2050)(random);
                const bool quoted = std::uniform_int_distribution<int>(0, 1)(random) == 1;
                std::string v(static_cast<std::size_t>(length), 'v');
                // Quoting turns the first and last 'v' into '"', which keeps the length.
                if (quoted) v.front() = v.back() = '"';
                // In one long value of three, the byte at 2040 becomes a four-byte UTF-8 sequence,
                // so the value grows by 3 bytes and holds a surrogate pair near the 2047-unit cut.
                if (std::uniform_int_distribution<int>(0, 2)(random) == 0) v.replace(2040, 1, "\xF0\x9F\x98\x80");
                text += v;
            } else {
                text += pick(random, values);
            }
        }
        text += pick(random, endings);
    }
    // In one file of 8, a zero byte goes into the middle of the text before the encoding is
    // chosen.
    if (std::uniform_int_distribution<int>(0, 7)(random) == 0) text.insert(text.size() / 2, 1, '\0');

    // Six equally likely outcomes: UTF-8 with its mark, UTF-16 little-endian and big-endian with
    // their marks, the ANSI code page, and unmarked UTF-8 in the two cases (4 and 5) that fall to
    // default.
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
        return "\xEF\xBB\xBF" + text;
    case 1:
        return "\xFF\xFE" + utf16(text, false);
    case 2:
        return "\xFE\xFF" + utf16(text, true);
    case 3: {  // the system's ANSI code page, as far as it holds the text
        const std::wstring wide = platform::widen(text);
        // Two bytes per unit plus one is enough room for a double-byte code page. With a null
        // default character, WideCharToMultiByte puts the system's default character in place of
        // any character the code page lacks, and a failed conversion gives an empty file.
        std::string ansi(wide.size() * 2 + 1, '\0');
        const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                                          static_cast<int>(ansi.size()), nullptr, nullptr);
        ansi.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return ansi;
    }
    default:
        return text;  // UTF-8 bytes without a mark: read as ANSI
    }
}

// Example: a difference at section Option, key min gives [Option] min: ours "5", system
// "\x01<missing>".
std::string describe(const ReaderDifference& d) {
    return "[" + escaped(d.section) + "] " + escaped(d.key) + ": ours \"" + escaped(d.ours) + "\", system \"" +
           escaped(d.system) + "\"";
}

}  // namespace wintest
