/*
 * Tests the profile text layer that reads and writes INI-style settings text the way the profile
 * reader treats it. updateProfileText replaces or appends keys in one section and keeps every
 * other line, line ending and spelling. findProfileValue and profileResult locate a stored value
 * and turn it into what the reader returns. decodeProfile and encodeProfile convert file bytes by
 * their byte order mark and back without change, and encodingForSave picks a save's encoding.
 * profileSectionLines and replaceProfileSection treat a section as a plain list of lines.
 */
#include "settings/core/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using settings::ProfileEncoding;
using settings::ProfileEntries;
using settings::updateProfileText;
using settings::storableInProfile;

// A string literal with NULs inside, all of it.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the terminating NUL, so N - 1 keeps every byte, inner NULs included, which a const
    // char* constructor would cut at the first.
    return std::string(literal, N - 1);
}

struct UpdateCase {
    const char* name;
    std::string before;
    ProfileEntries entries;
    std::string after;
};

TEST(SettingsProfileText, KeysAreReplacedInPlaceOrAddedAtTheEndOfTheSection) {
    const ProfileEntries two = {{"min", "45"}, {"sec", "90"}};
    // Section and key names match without regard to case or surrounding blanks, and only the first
    // matching section and key change. A line without '=' counts as the key, while ';' lines never
    // do. New keys go after the section's last key line, ahead of trailing blank lines and the
    // next header. A missing section goes at the end. A last line lacking a full ending is
    // completed first. New lines take an ending already in the text, or CRLF in empty text.
    const UpdateCase cases[] = {
        {"empty file", "", two, "[Option]\r\nmin=45\r\nsec=90\r\n"},
        {"replaced in place", "[Option]\r\nsec=1\r\nmin=2\r\n", two, "[Option]\r\nsec=90\r\nmin=45\r\n"},
        {"appended after the last key, before the blank line and the next section",
         "[Option]\r\nmin=2\r\n\r\n[Other]\r\nsec=7\r\n", two,
         "[Option]\r\nmin=45\r\nsec=90\r\n\r\n[Other]\r\nsec=7\r\n"},
        {"section missing: added at the end",
         "; notes\r\n[Other]\r\nmin=3\r\n", two, "; notes\r\n[Other]\r\nmin=3\r\n[Option]\r\nmin=45\r\nsec=90\r\n"},
        {"last line without a line ending", "[Option]\r\nmin=2", two, "[Option]\r\nmin=45\r\nsec=90\r\n"},
        {"last line ending in a lone CR", "[Option]\nmin=2\r", {{"sec", "9"}}, "[Option]\nmin=2\r\nsec=9\n"},
        {"last line without ending, section missing", "[Other]\r\nx=1", {{"min", "4"}},
         "[Other]\r\nx=1\r\n[Option]\r\nmin=4\r\n"},
        {"LF file stays LF", "[Option]\nmin=2\n[B]\nb=1\n", two, "[Option]\nmin=45\nsec=90\n[B]\nb=1\n"},
        {"mixed endings kept line by line", "[A]\na=1\r\n[Option]\r\nx=1\n", {{"min", "4"}},
         "[A]\na=1\r\n[Option]\r\nx=1\nmin=4\n"},
        {"case of section and key ignored, the file's spelling kept", "[OPTION]\r\nMIN=2\r\n", {{"min", "4"}},
         "[OPTION]\r\nMIN=4\r\n"},
        {"blanks around the key and '='", "[ Option ]\r\n  min  =  2  \r\nsec\t= 3\r\n", two,
         "[ Option ]\r\nmin=45\r\nsec=90\r\n"},
        {"first of duplicate keys replaced, the second left", "[Option]\r\nmin=1\r\nmin=2\r\n", {{"min", "4"}},
         "[Option]\r\nmin=4\r\nmin=2\r\n"},
        {"first of duplicate sections used", "[Option]\r\na=1\r\n[X]\r\n[Option]\r\nmin=2\r\n", {{"min", "4"}},
         "[Option]\r\na=1\r\nmin=4\r\n[X]\r\n[Option]\r\nmin=2\r\n"},
        {"comments and blank lines inside the section kept", "[Option]\r\n; c\r\n\r\nmin=1\r\n  ; x\r\n", two,
         "[Option]\r\n; c\r\n\r\nmin=45\r\n  ; x\r\nsec=90\r\n"},
        {"comment that looks like the key is not the key", "[Option]\r\n;min=2\r\n", {{"min", "4"}},
         "[Option]\r\n;min=2\r\nmin=4\r\n"},
        {"a key of another section is not touched", "[Other]\r\nmin=2\r\n[Option]\r\n", {{"min", "4"}},
         "[Other]\r\nmin=2\r\n[Option]\r\nmin=4\r\n"},
        {"a key line without '=' is the key", "[Option]\r\nmin\r\n", {{"min", "4"}}, "[Option]\r\nmin=4\r\n"},
        {"a key whose name only starts like ours", "[Option]\r\nminute=2\r\n", {{"min", "4"}},
         "[Option]\r\nminute=2\r\nmin=4\r\n"},
        {"section header with text after it", "[Option] ; mine\r\nmin=1\r\n", {{"min", "4"}},
         "[Option] ; mine\r\nmin=4\r\n"},
        {"keys before any section are not the section's", "min=1\r\n[Option]\r\n", {{"min", "4"}},
         "min=1\r\n[Option]\r\nmin=4\r\n"},
        {"section at the very end, trailing blank lines kept",
         "[Option]\r\n\t; tab comment\r\n\r\n\r\n", {{"min", "4"}}, "[Option]\r\n\t; tab comment\r\nmin=4\r\n\r\n\r\n"},
        {"value with '=' and blanks inside written as given", "[Option]\r\n", {{"fpath", "C:\\a = b"}},
         "[Option]\r\nfpath=C:\\a = b\r\n"},
        {"bytes above 127 and NUL elsewhere pass through", bytes("[Z\xE9]\r\nk=\0v\r\n[Option]\r\n"),
         {{"min", "4"}}, bytes("[Z\xE9]\r\nk=\0v\r\n[Option]\r\nmin=4\r\n")},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string once = updateProfileText(c.before, "Option", c.entries);
        EXPECT_EQ(once, c.after);
        // Saving the same values again changes nothing.
        EXPECT_EQ(updateProfileText(once, "Option", c.entries), once);
    }
}

TEST(SettingsProfileText, LineBreaksInNamesOrValuesAreRefused) {
    // A CR, LF or NUL in a name or value would split or cut the stored line. updateProfileText
    // therefore throws invalid_argument, and storableInProfile rejects the name or the value.
    for (const ProfileEntries& entries :
         {ProfileEntries{{"min", "1\r\n[Evil]"}}, ProfileEntries{{"mi\nn", "1"}},
          ProfileEntries{{"min", bytes("a\0b")}}}) {
        EXPECT_THROW(updateProfileText("", "Option", entries), std::invalid_argument);
        EXPECT_FALSE(storableInProfile(entries[0].first) && storableInProfile(entries[0].second));
    }
    // Blanks, '=', ';', tabs, quotes and non-ASCII text are all storable.
    EXPECT_TRUE(storableInProfile("C:\\Фото = мои; \t\"x\""));
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    ProfileEncoding encoding;
    std::string text;
};

TEST(SettingsProfileText, FilesAreDecodedByTheirByteOrderMark) {
    // With no mark the ANSI bytes stay as they are. EF BB BF means UTF-8 with the mark dropped,
    // and FF FE or FE FF mean UTF-16 little or big endian, decoded to UTF-8. A surrogate pair
    // becomes one four-byte sequence. An unpaired surrogate keeps its own three-byte form so that
    // encoding returns the same bytes.
    const EncodingCase cases[] = {
        {"no mark: ANSI bytes as they are", "[Option]\r\nfpath=C:\\\xC4\r\n", ProfileEncoding::Ansi,
         "[Option]\r\nfpath=C:\\\xC4\r\n"},
        {"empty", "", ProfileEncoding::Ansi, ""},
        {"UTF-8 with mark", "\xEF\xBB\xBF[O]\r\nf=\xD0\xA4", ProfileEncoding::Utf8, "[O]\r\nf=\xD0\xA4"},
        {"UTF-16LE", bytes("\xFF\xFE[\0O\0]\0\r\0\n\0\x24\x04"), ProfileEncoding::Utf16Le,
         "[O]\r\n\xD0\xA4"},
        {"UTF-16BE", bytes("\xFE\xFF\0[\0O\0]\x04\x24"), ProfileEncoding::Utf16Be, "[O]\xD0\xA4"},
        {"UTF-16LE surrogate pair", bytes("\xFF\xFE\x3D\xD8\x00\xDE"), ProfileEncoding::Utf16Le,
         "\xF0\x9F\x98\x80"},
        {"UTF-16LE unpaired surrogate kept", bytes("\xFF\xFE\x3D\xD8" "a\0"), ProfileEncoding::Utf16Le,
         "\xED\xA0\xBD" "a"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const settings::ProfileText decoded = settings::decodeProfile(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(settings::encodeProfile(decoded), c.bytes);  // byte for byte back
    }
}

TEST(SettingsProfileText, AUnicodeFileGetsItsUpdateInUnicode) {
    const std::string before = bytes("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0]\0\r\0\n\0");
    // The update works on the decoded UTF-8 text; encodeProfile writes the new line in UTF-16LE
    // after the original bytes.
    settings::ProfileText profile = settings::decodeProfile(before);
    profile.text = updateProfileText(profile.text, "Option", {{"fpath", "C:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE"}});
    EXPECT_EQ(settings::encodeProfile(profile),
              before + bytes("f\0p\0a\0t\0h\0=\0C\0:\0\\\0\x24\x04\x3E\x04\x42\x04\x3E\x04\r\0\n\0"));
}

TEST(SettingsProfileText, AnAnsiFileTurnsUnicodeOnlyForValuesItCannotHold) {
    using settings::encodingForSave;
    // The second argument tells whether the values fit ANSI. An ANSI file stays ANSI only if they
    // do and becomes UTF-16LE otherwise, while Unicode files keep their encoding either way.
    EXPECT_EQ(encodingForSave(ProfileEncoding::Ansi, true), ProfileEncoding::Ansi);
    EXPECT_EQ(encodingForSave(ProfileEncoding::Ansi, false), ProfileEncoding::Utf16Le);
    for (ProfileEncoding kept : {ProfileEncoding::Utf8, ProfileEncoding::Utf16Le, ProfileEncoding::Utf16Be}) {
        EXPECT_EQ(encodingForSave(kept, true), kept);
        EXPECT_EQ(encodingForSave(kept, false), kept);
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> stored;  // as findProfileValue finds it
};

TEST(SettingsProfileText, KeysAreFoundAsTheProfileReaderFindsThem) {
    const std::optional<std::string> missing;
    // Only ASCII A-Z fold case. Space, tab, vertical tab, form feed and ^Z are blanks, trimmed
    // around a line, a name and a value but kept inside a value. A header needs a ']', its name
    // ends at the last one, and text after it is ignored, so "[a]b=5" opens section a.
    const ReadCase cases[] = {
        {"plain", "[Option]\r\nmin=5\r\n", "Option", "min", "5"},
        {"names without regard to case", "[OPTION]\r\nMiN=5\r\n", "option", "MIN", "5"},
        {"only A-Z change case", "[Opt\xC4\xB0on]\r\nm\xC4\xB0n=5\r\n", "option", "min", missing},
        {"blanks around the line, the name and the value", " \t[Option]\r\n\t min \t=  5 6 \t\r\n", "Option", "min",
         "5 6"},
        {"vertical tab, form feed and ^Z are blanks", "\x0B[Option]\x1A\r\n\x0Cmin\x1A=\x0B" "5\x0C", "Option",
         "min", "5"},
        {"a no-break space is no blank", "[Option]\r\n\xC2\xA0min=5\r\n", "Option", "min", missing},
        {"blanks inside a value stay", "[Option]\r\nmin=5\x0B" "6\r\n", "Option", "min", "5\x0B" "6"},
        {"blanks around a section name", "[ Option ]\r\nmin=5\r\n", "Option", "min", "5"},
        {"header without ']' is no header", "[Option]\r\nmin=1\r\n[Option\r\nsec=5\r\n", "Option", "sec", "5"},
        {"the last ']' closes the name", "[Option]]\r\nmin=5\r\n", "Option", "min", missing},
        {"text after the header", "[Option] ; mine\r\nmin=5\r\n", "Option", "min", "5"},
        {"first of duplicate keys", "[Option]\r\nmin=1\r\nMIN=2\r\n", "Option", "min", "1"},
        {"only the first section of the name", "[Option]\r\nx=1\r\n[Option]\r\nmin=2\r\n", "Option", "min",
         missing},
        {"comments and other sections ignored", ";min=1\r\n[Other]\r\nmin=2\r\n[Option]\r\n;min=3\r\nmin=4\r\n",
         "Option", "min", "4"},
        {"keys before any section belong to none", "min=1\r\n[Option]\r\n", "Option", "min", missing},
        {"a line without '=' hides the key", "[Option]\r\nmin\r\nmin=5\r\n", "Option", "min", missing},
        {"an empty value is a value", "[Option]\r\nmin=\r\n", "Option", "min", ""},
        {"'=' in the value", "[Option]\r\nfpath=C:\\a=b\r\n", "Option", "fpath", "C:\\a=b"},
        {"a lone CR ends a line too", "[Option]\rmin=5\rsec=6\n", "Option", "sec", "6"},
        {"a CR inside a value ends it", "[Option]\r\nmin=a\rb\r\n", "Option", "min", "a"},
        {"a header with a key after it", "[Option]\r\n[a]b=5\r\nmin=5\r\n", "Option", "min", missing},
        {"quotes around a name stay", "[Option]\r\n\"min\"=5\r\n", "Option", "min", missing},
        {"a NUL ends a value", bytes("[Option]\r\nmin=5\0 6\r\n"), "Option", "min", "5"},
        {"a NUL ends a name", bytes("[Option]\r\nmin\0x=5\r\n"), "Option", "min", "5"},
        {"a NUL ends a section name", bytes("[Opt\0ion]\r\nmin=5\r\n"), "Opt", "min", "5"},
        {"a name the key only starts with", "[Option]\r\nminute=5\r\n", "Option", "min", missing},
    };
    // Only the first section of a name is searched, and its first matching line decides. A line
    // without '=' hides the key. A lone CR ends a line, a NUL ends a name, value or section name,
    // and quotes around a name stay part of it.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings::findProfileValue(c.text, c.section, c.key), c.stored);
    }
}

TEST(SettingsProfileText, OnePairOfQuotesGoesAndValuesStopAt2047Units) {
    using settings::profileResult;
    // One matching pair of double or single quotes around the whole value goes. A lone quote,
    // mismatched quotes or quotes at one end only stay, and doubled quotes lose just the outer
    // pair.
    const std::pair<std::string, std::string> cases[] = {
        {"\"C:\\a b\"", "C:\\a b"}, {"'5'", "5"},   {"\"\"", ""},      {"\"", "\""},       {"'", "'"},
        {"\"5", "\"5"},             {"'5\"", "'5\""}, {"\"\"5\"\"", "\"5\""}, {"x\"5\"", "x\"5\""},
    };
    for (const auto& [stored, result] : cases) EXPECT_EQ(profileResult(stored), result) << stored;

    const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // The limit is 2047 UTF-16 units, and a surrogate pair that would cross it is dropped whole.
    // 2046 units plus a two-unit pair make 2048, so the pair goes; 2045 plus two make 2047, so
    // only the final v goes.
    EXPECT_EQ(profileResult(std::string(2047, 'v')), std::string(2047, 'v'));
    EXPECT_EQ(profileResult(std::string(3000, 'v')), std::string(2047, 'v'));
    EXPECT_EQ(profileResult(std::string(2046, 'v') + smile), std::string(2046, 'v'));
    EXPECT_EQ(profileResult(std::string(2045, 'v') + smile + "v"), std::string(2045, 'v') + smile);
    // Quoted: the closing quote goes while the rest fits 2048 units; at exactly
    // 2048 the reader keeps 2047 and drops the last of those.
    EXPECT_EQ(profileResult("\"" + std::string(2046, 'v') + "\""), std::string(2046, 'v'));
    EXPECT_EQ(profileResult("\"" + std::string(2047, 'v') + "\""), std::string(2046, 'v'));
    // With 2048 v's the closing quote lies beyond the cut, so 2047 v's remain and the opening
    // quote is still removed.
    EXPECT_EQ(profileResult("\"" + std::string(2048, 'v') + "\""), std::string(2047, 'v'));
}

TEST(SettingsProfileText, WhatTheWriterWritesTheReaderFinds) {
    const ProfileEntries entries = {{"min", "45"}, {"fpath", "C:\\a = b"}, {"Selected", "-1"}};
    // Each starting text is one the reader parses unusually: a header it refuses, a hidden key, a
    // second section of the name, a NUL inside a name, or non-ASCII case. Whatever the writer does
    // with it, the reader must then find exactly the written values.
    for (const std::string& before :
         {std::string(""), std::string("[Option]]\r\nmin=1\r\n"), std::string("[Option\r\nmin=1\r\n"),
          std::string("[ Option ]\r\nmin=1\r\n"), std::string("[Option]\rmin=1\n"),
          std::string("[Option]\r\nmin\r\nmin=1\r\n"), std::string("[Option]\r\n\xC2\xA0min=1\r\n"),
          std::string("[Option]\r\nx=1\r\n[Option]\r\nmin=1\r\n"), bytes("[Option]\r\nmin\0x=1\r\n"),
          std::string("[Opt\xC4\xB0on]\r\nm\xC4\xB0n=1\r\n")}) {
        SCOPED_TRACE(before);
        const std::string after = updateProfileText(before, "Option", entries);
        for (const auto& [key, value] : entries) EXPECT_EQ(settings::findProfileValue(after, "Option", key), value);
    }
}

}  // namespace

namespace {

TEST(SettingsSectionLines, ReadsTheLinesOfTheFirstSectionOfTheName) {
    // Section lines are read whole: blanks around each line are trimmed, and blank and ';' lines
    // are skipped. '=' stays part of a line, the name matches without case, and only the first
    // section of the name is used.
    const std::string text =
        "[Option]\r\nrandom=1\r\n[excluded]\r\nC:\\a b.jpg\r\n  D:\\x=y.jpg \t\r\n\r\n;a comment\r\n"
        "[Other]\r\nq\r\n[Excluded]\r\nE:\\later.jpg\r\n";
    EXPECT_EQ(settings::profileSectionLines(text, "Excluded"), (std::vector<std::string>{"C:\\a b.jpg", "D:\\x=y.jpg"}));
    EXPECT_TRUE(settings::profileSectionLines(text, "Missing").empty());
    EXPECT_TRUE(settings::profileSectionLines("", "Excluded").empty());
}

TEST(SettingsSectionLines, ReplacesOneSectionAndLeavesEveryOtherLineAsItWas) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string before;
        Lines lines;
        std::string after;
    };
    // Replacing in place keeps the header's spelling and the blank line after the section. An
    // empty list removes the header with its lines. A missing section is appended with the text's
    // own line ending, or CRLF in empty text. With nothing to remove or add, the text stays byte
    // for byte.
    const Case cases[] = {
        {"added at the end", "[Option]\r\nrandom=1\r\n", {"C:\\a.jpg", "C:\\b c.jpg"},
         "[Option]\r\nrandom=1\r\n[Excluded]\r\nC:\\a.jpg\r\nC:\\b c.jpg\r\n"},
        {"added after a last line without its end", "[Option]\nrandom=1", {"C:\\a.jpg"},
         "[Option]\nrandom=1\n[Excluded]\nC:\\a.jpg\n"},
        {"added to an empty file", "", {"C:\\a.jpg"}, "[Excluded]\r\nC:\\a.jpg\r\n"},
        {"replaced in the middle", "[Option]\r\nx=1\r\n[EXCLUDED]\r\nC:\\old.jpg\r\n\r\n[Keys]\r\ny=2\r\n",
         {"C:\\new.jpg"}, "[Option]\r\nx=1\r\n[EXCLUDED]\r\nC:\\new.jpg\r\n\r\n[Keys]\r\ny=2\r\n"},
        {"emptied: the section goes", "[Option]\r\nx=1\r\n[Excluded]\r\nC:\\old.jpg\r\n[Keys]\r\ny=2\r\n", {},
         "[Option]\r\nx=1\r\n[Keys]\r\ny=2\r\n"},
        {"emptied at the end", "[Option]\r\nx=1\r\n[Excluded]\r\nC:\\old.jpg", {}, "[Option]\r\nx=1\r\n"},
        {"nothing to write, nothing there", "[Option]\r\nx=1", {}, "[Option]\r\nx=1"},
        {"a header at the very end", "[Option]\r\nx=1\r\n[Excluded]", {"C:\\a.jpg"},
         "[Option]\r\nx=1\r\n[Excluded]\r\nC:\\a.jpg\r\n"},
    };
    for (const Case& c : cases) {
        const std::string after = settings::replaceProfileSection(c.before, "Excluded", c.lines);
        EXPECT_EQ(after, c.after) << c.what;
        // Reading back must give exactly the written lines, the empty list included.
        EXPECT_EQ(settings::profileSectionLines(after, "Excluded"), c.lines) << c.what;
    }
    // A line holding CR LF would put a header of its own into the text, so replaceProfileSection
    // throws invalid_argument.
    EXPECT_THROW(settings::replaceProfileSection("", "Excluded", {"C:\\a\r\n[Option]"}), std::invalid_argument);
}

}  // namespace
