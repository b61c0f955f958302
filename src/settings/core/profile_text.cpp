#include "settings/core/profile_text.h"

#include "platform/core/ascii_text.h"

#include <stdexcept>

namespace settings {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool startsWith(const std::string& s, const char* prefix, std::size_t n) { return s.compare(0, n, prefix, n) == 0; }

// ---------------------------------------------------------------------------
// UTF-16 <-> UTF-8. Unpaired surrogates travel as their three-byte form.

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf16ToUtf8(const std::string& bytes, std::size_t from, bool bigEndian) {
    std::string out;
    if (bytes.size() < from) return out;
    const std::size_t units = (bytes.size() - from) / 2;
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[from + 2 * i]);
        const auto b = static_cast<unsigned char>(bytes[from + 2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8(out, u);
    }
    return out;
}

// Decodes one sequence at text[i]; advances i. A byte that starts no valid
// sequence reads as U+FFFD.
std::uint32_t nextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int more;
    std::uint32_t cp, min;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    if (text.size() - i < static_cast<std::size_t>(more)) return 0xFFFD;
    for (int k = 0; k < more; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) return 0xFFFD;
    i += static_cast<std::size_t>(more);
    return cp;
}

void appendUnit(std::string& out, std::uint32_t u, bool bigEndian) {
    const auto hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
}

std::string utf8ToUtf16(const std::string& text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2 + 2);
    appendUnit(out, 0xFEFF, bigEndian);
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodePoint(text, i);
        if (cp >= 0x10000) {
            appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), bigEndian);
            appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), bigEndian);
        } else {
            appendUnit(out, cp, bigEndian);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Lines

struct Line {
    std::string content;  // without the line ending
    std::string ending;   // "\r\n", "\n" or "" (last line only)
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        lines.push_back({text.substr(start, end - start), crlf ? "\r\n" : text.substr(end, 1)});
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

// New lines end as the first line does; a lone CR would join an LF that
// follows it into one line ending, so such files get CRLF.
std::string newlineOf(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (!line.ending.empty()) return line.ending == "\n" ? "\n" : "\r\n";
    return "\r\n";
}

// ---------------------------------------------------------------------------
// Reading a line as the profile reader does

// The blanks the profile reader skips around names and values: ASCII white
// space and ^Z (an old end-of-file mark). Other white space, such as the
// no-break space, is part of the name or value.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

// [from, to) without the blanks at either end.
void trimRange(const std::string& s, std::size_t& from, std::size_t& to) {
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
}

std::string trimmed(const std::string& s, std::size_t from = 0, std::size_t to = std::string::npos) {
    if (to > s.size()) to = s.size();
    trimRange(s, from, to);
    return s.substr(from, to - from);
}

// A name or value ends at its first NUL.
std::string upToNul(std::string s) {
    const std::size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

// Names match without regard to the case of the letters A to Z.
bool sameName(const std::string& a, const std::string& b) { return platform::lowerAscii(a) == platform::lowerAscii(b); }

// One line as the profile reader sees it.
struct ParsedLine {
    enum Kind { Blank, Section, Key } kind = Blank;
    std::string name;           // the section's or the key's name
    bool hasValue = false;      // a key line with "="
    std::string value;          // the key's stored text
};

ParsedLine parseLine(const std::string& content) {
    ParsedLine parsed;
    std::size_t from = 0, to = content.size();
    trimRange(content, from, to);
    if (from == to) return parsed;
    if (content[from] == '[') {
        const std::size_t close = content.rfind(']', to - 1);
        if (close != std::string::npos && close > from) {
            parsed.kind = ParsedLine::Section;
            parsed.name = upToNul(trimmed(content, from + 1, close));
            return parsed;
        }
    }
    parsed.kind = ParsedLine::Key;
    const std::size_t equals = content.find('=', from);
    if (equals == std::string::npos || equals >= to) {
        parsed.name = upToNul(content.substr(from, to - from));
        return parsed;
    }
    parsed.name = upToNul(trimmed(content, from, equals));
    parsed.hasValue = true;
    parsed.value = upToNul(trimmed(content, equals + 1, to));
    return parsed;
}

// The section name when the line is a section header.
bool sectionName(const std::string& content, std::string& name) {
    const ParsedLine parsed = parseLine(content);
    if (parsed.kind != ParsedLine::Section) return false;
    name = parsed.name;
    return true;
}

// The key a key line names; comments and blank lines name none.
std::string keyOf(const std::string& content) {
    const ParsedLine parsed = parseLine(content);
    if (parsed.kind != ParsedLine::Key || parsed.name.empty() || parsed.name[0] == ';') return {};
    return parsed.name;
}

void checkText(const std::string& s, const char* what) {
    if (!storableInProfile(s)) throw std::invalid_argument(std::string("settings ") + what + " with a line break or NUL");
}

}  // namespace

bool storableInProfile(const std::string& text) {
    static const char kBreaks[] = {'\r', '\n', '\0'};
    return text.find_first_of(std::string(kBreaks, 3)) == std::string::npos;
}

ProfileText decodeProfile(const std::string& fileBytes) {
    if (startsWith(fileBytes, "\xFF\xFE", 2)) return {ProfileEncoding::Utf16Le, utf16ToUtf8(fileBytes, 2, false)};
    if (startsWith(fileBytes, "\xFE\xFF", 2)) return {ProfileEncoding::Utf16Be, utf16ToUtf8(fileBytes, 2, true)};
    if (startsWith(fileBytes, kUtf8Bom, 3)) return {ProfileEncoding::Utf8, fileBytes.substr(3)};
    return {ProfileEncoding::Ansi, fileBytes};
}

std::string encodeProfile(const ProfileText& profile) {
    switch (profile.encoding) {
    case ProfileEncoding::Utf8:
        return kUtf8Bom + profile.text;
    case ProfileEncoding::Utf16Le:
        return utf8ToUtf16(profile.text, false);
    case ProfileEncoding::Utf16Be:
        return utf8ToUtf16(profile.text, true);
    case ProfileEncoding::Ansi:
        break;
    }
    return profile.text;
}

ProfileEncoding encodingForSave(ProfileEncoding existing, bool valuesFitAnsi) {
    if (existing != ProfileEncoding::Ansi) return existing;
    return valuesFitAnsi ? ProfileEncoding::Ansi : ProfileEncoding::Utf16Le;
}

std::string updateProfileText(const std::string& fileText, const std::string& section, const ProfileEntries& entries,
                              const TextDecoder& toUtf8) {
    checkText(section, "section");
    for (const auto& [key, value] : entries) {
        checkText(key, "key");
        checkText(value, "value");
    }

    std::vector<Line> lines = splitLines(fileText);
    const std::string newline = newlineOf(lines);
    // The last line of the file gets a line ending before anything follows it;
    // one that ends in a lone CR only needs the LF.
    auto giveLastLineAnEnding = [&](std::size_t index) {
        Line& line = lines[index];
        if (line.ending == "\r" && index + 1 == lines.size()) line.ending = "\r\n";
        if (line.ending.empty()) line.ending = newline;
    };

    // Lines are read as UTF-8; the new ones are written as given.
    auto text = [&](std::size_t i) { return toUtf8 ? toUtf8(lines[i].content) : lines[i].content; };
    auto isHeader = [&](std::size_t i, std::string& name) { return sectionName(text(i), name); };

    // The first section of that name: its header line and the end of its body.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        std::string name;
        if (isHeader(i, name) && sameName(name, section)) header = i;
    }
    if (header == lines.size()) {
        if (!lines.empty()) giveLastLineAnEnding(lines.size() - 1);
        lines.push_back({"[" + section + "]", newline});
    }

    for (const auto& [key, value] : entries) {
        std::size_t end = header + 1;
        std::string name;
        while (end < lines.size() && !isHeader(end, name)) ++end;

        bool replaced = false;
        for (std::size_t i = header + 1; i < end && !replaced; ++i) {
            const std::string existing = keyOf(text(i));
            if (!existing.empty() && sameName(existing, key)) {
                lines[i].content = trimmed(lines[i].content, 0, lines[i].content.find('=')) + "=" + value;
                replaced = true;
            }
        }
        if (replaced) continue;
        std::size_t last = end - 1;  // after the last non-blank line of the section
        while (last > header && parseLine(text(last)).kind == ParsedLine::Blank) --last;
        giveLastLineAnEnding(last);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{key + "=" + value, newline});
    }

    std::string out;
    out.reserve(fileText.size() + 64 * entries.size());
    for (const Line& line : lines) out += line.content + line.ending;
    return out;
}

std::optional<std::string> findProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key) {
    bool inSection = false, seen = false;
    for (const Line& raw : splitLines(text)) {
        const ParsedLine line = parseLine(raw.content);
        if (line.kind == ParsedLine::Section) {
            if (inSection) return std::nullopt;  // only the first section of the name counts
            inSection = !seen && !line.name.empty() && sameName(line.name, section);
            seen = seen || inSection;
        } else if (inSection && line.kind == ParsedLine::Key && !line.name.empty() && sameName(line.name, key)) {
            if (!line.hasValue) return std::nullopt;
            return line.value;
        }
    }
    return std::nullopt;
}

std::string profileResult(const std::string& stored) {
    std::string value = stored;
    const bool quoted =
        value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    if (quoted) value.erase(0, 1);
    // At most 2047 UTF-16 units.
    std::size_t units = 0, cut = std::string::npos;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t at = i;
        const std::size_t n = nextCodePoint(value, i) >= 0x10000 ? 2 : 1;
        if (cut == std::string::npos && units + n > 2047) cut = at;
        units += n;
    }
    if (cut != std::string::npos) value.resize(cut);
    // The closing quote goes when the rest fits the reader's 2048 units; at
    // exactly 2048 the last unit kept goes instead.
    if (quoted && units <= 2048 && !value.empty()) {
        std::size_t last = value.size() - 1;  // the start of the last character
        while (last > 0 && (static_cast<unsigned char>(value[last]) & 0xC0) == 0x80) --last;
        value.resize(last);
    }
    return value;
}

std::vector<std::string> profileSectionLines(const std::string& text, const std::string& section) {
    std::vector<std::string> found;
    bool inSection = false, seen = false;
    for (const Line& raw : splitLines(text)) {
        const ParsedLine line = parseLine(raw.content);
        if (line.kind == ParsedLine::Section) {
            if (inSection) break;  // only the first section of the name counts
            inSection = !seen && !line.name.empty() && sameName(line.name, section);
            seen = seen || inSection;
        } else if (inSection && line.kind == ParsedLine::Key) {
            const std::string content = upToNul(trimmed(raw.content));
            if (!content.empty() && content[0] != ';') found.push_back(content);
        }
    }
    return found;
}

std::string replaceProfileSection(const std::string& fileText, const std::string& section,
                                  const std::vector<std::string>& newLines, const TextDecoder& toUtf8) {
    checkText(section, "section");
    for (const std::string& line : newLines) checkText(line, "line");

    std::vector<Line> lines = splitLines(fileText);
    const std::string newline = newlineOf(lines);
    auto text = [&](std::size_t i) { return toUtf8 ? toUtf8(lines[i].content) : lines[i].content; };
    std::size_t header = lines.size();
    std::string name;
    for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i)
        if (sectionName(text(i), name) && sameName(name, section)) header = i;
    std::size_t end = header == lines.size() ? header : header + 1;
    while (end < lines.size() && !sectionName(text(end), name)) ++end;

    std::vector<Line> body;
    if (!newLines.empty()) {
        body.push_back({"[" + section + "]", newline});
        for (const std::string& line : newLines) body.push_back({line, newline});
    }
    if (header == lines.size() && !body.empty() && !lines.empty()) {
        Line& last = lines.back();
        if (last.ending == "\r") last.ending = "\r\n";
        if (last.ending.empty()) last.ending = newline;
    }
    if (header < lines.size() && !body.empty()) {
        // The section keeps its header as written, and the blank lines at its end.
        body.front() = lines[header];
        std::size_t blanks = end;
        while (blanks > header + 1 && parseLine(text(blanks - 1)).kind == ParsedLine::Blank) --blanks;
        body.insert(body.end(), lines.begin() + static_cast<std::ptrdiff_t>(blanks),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
    }
    for (Line& line : body) {
        if (line.ending == "\r") line.ending = "\r\n";
        if (line.ending.empty()) line.ending = newline;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header), lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header), body.begin(), body.end());

    std::string out;
    for (const Line& line : lines) out += line.content + line.ending;
    return out;
}

}  // namespace settings
