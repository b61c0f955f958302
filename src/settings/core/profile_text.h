// The text rules of the settings file: how its bytes are decoded and encoded,
// and how keys of one section are replaced or added while every other line of
// the file stays as it was, byte for byte.
//
// The rules follow what the system's profile writer does with one key, and
// the lines are read as findProfileValue reads them: section and key names
// match without regard to letter case (A-Z only), the first
// matching section and the first matching key in it win, a key that exists is
// replaced in place as "key=value", a new key goes after the last non-blank line
// of the section, and a missing section is added at the end of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace settings {

enum class ProfileEncoding {
    Ansi,     // the system's ANSI code page, no byte-order mark
    Utf8,     // UTF-8 with a byte-order mark
    Utf16Le,  // UTF-16 little-endian with a byte-order mark
    Utf16Be,  // UTF-16 big-endian with a byte-order mark
};

// A settings file split into its encoding and its text. For Ansi files the
// text is the file's bytes unchanged; for the others it is UTF-8 without the
// byte-order mark (an unpaired UTF-16 surrogate is kept as its three-byte
// form, so decoding and encoding again gives the same bytes).
struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::string text;
};

ProfileText decodeProfile(const std::string& fileBytes);

// The file's bytes: the byte-order mark of the encoding, then the text
// (Ansi: the text unchanged). Decoding drops the odd last byte of a UTF-16
// file; text that is not UTF-8 becomes U+FFFD in a UTF-16 file.
std::string encodeProfile(const ProfileText& profile);

// The encoding a save writes in: an ANSI file stays ANSI when every value
// survives the ANSI code page, and becomes UTF-16LE otherwise; a file with a
// byte-order mark keeps its encoding.
ProfileEncoding encodingForSave(ProfileEncoding existing, bool valuesFitAnsi);

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// The stored text of a key, found as the system's profile reader finds it in
// the text of a file (decodeProfile's text; UTF-8 for every encoding but
// Ansi, whose text the caller converts first). Lines end at CR, LF or CRLF.
// Blanks (ASCII white space and ^Z) around a line, a name and a value do not
// count. A line that begins with "[" and holds a "]" heads the section named
// by what lies between the "[" and its last "]"; any other line is a key line,
// named by the text before its first "=" (the whole line when it has none: a
// key with no value, which reads as missing). Only the first section of that
// name is searched, and in it the first key of that name; names match without
// regard to the case of A-Z; a NUL ends a name or a value. Nothing when the
// section or the key is missing.
std::optional<std::string> findProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key);

// What the profile reader returns for a stored UTF-8 value: one pair of the
// same quotes (" or ') around it removed, and at most 2047 UTF-16 units.
std::string profileResult(const std::string& storedValue);

// Whether a section, key or value can be one line of the file: no line break
// (CR or LF) and no NUL.
bool storableInProfile(const std::string& text);

// The text with each key of entries set to its value in the section. Keys and
// values must be storableInProfile (std::invalid_argument otherwise).
// New lines end like the file's first line ending ("\r\n" when it has none
// or when it is a lone CR).
// Lines are matched as UTF-8; toUtf8, when given, makes UTF-8 of the text of
// one line of an Ansi file.
using TextDecoder = std::function<std::string(const std::string&)>;
std::string updateProfileText(const std::string& text, const std::string& section, const ProfileEntries& entries,
                              const TextDecoder& toUtf8 = nullptr);

// The lines of the first section of that name in a file's text (read as
// findProfileValue reads it): each line without the blanks around it; blank
// lines and ";" comments left out. Empty when the section is missing.
std::vector<std::string> profileSectionLines(const std::string& text, const std::string& section);

// The text with the lines of the first section of that name replaced by
// lines, each as given (a missing section is added at the end of the file).
// With no lines the section goes, header and all. Every other line stays as
// it was. Lines must hold no line break and no NUL (std::invalid_argument).
std::string replaceProfileSection(const std::string& text, const std::string& section,
                                  const std::vector<std::string>& lines, const TextDecoder& toUtf8 = nullptr);

}  // namespace settings
