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
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        const bool cr = lf > start && text[lf - 1] == '\r';
        lines.push_back({text.substr(start, lf - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return lines;
}

bool sameName(const std::string& a, const std::string& b) { return text::lowerAscii(a) == text::lowerAscii(b); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& s, std::size_t from = 0, std::size_t to = std::string::npos) {
    if (to > s.size()) to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// The section name when the line is a section header.
bool sectionName(const Line& line, std::string& name) {
    std::size_t i = 0;
    while (i < line.content.size() && isBlank(line.content[i])) ++i;
    if (i == line.content.size() || line.content[i] != '[') return false;
    name = trimmed(line.content, i + 1, line.content.find(']', i + 1));
    return true;
}

// The key of a key line: the text before the first "=" (the whole line when
// it has none), without blanks around it. Comments and blank lines have none.
std::string keyOf(const Line& line) {
    const std::string key = trimmed(line.content, 0, line.content.find('='));
    if (!key.empty() && key[0] == ';') return {};
    return key;
}

void checkText(const std::string& s, const char* what, const char* forbidden) {
    if (s.find_first_of(std::string(forbidden, 3)) != std::string::npos)
        throw std::invalid_argument(std::string("settings ") + what + " with a line break or NUL");
}

}  // namespace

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

std::string updateProfileText(const std::string& fileText, const std::string& section,
                              const ProfileEntries& entries) {
    static const char kBreaks[] = {'\r', '\n', '\0'};
    checkText(section, "section", kBreaks);
    for (const auto& [key, value] : entries) {
        checkText(key, "key", kBreaks);
        checkText(value, "value", kBreaks);
    }

    std::vector<Line> lines = splitLines(fileText);
    std::string newline = "\r\n";
    for (const Line& line : lines) {
        if (!line.ending.empty()) {
            newline = line.ending;
            break;
        }
    }
    // The last line of the file gets a line ending before anything follows it;
    // one that ends in a lone CR only needs the LF.
    auto giveLastLineAnEnding = [&](std::size_t index) {
        Line& line = lines[index];
        if (!line.ending.empty()) return;
        if (!line.content.empty() && line.content.back() == '\r') {
            line.content.pop_back();
            line.ending = "\r\n";
        } else {
            line.ending = newline;
        }
    };

    // The first section of that name: its header line and the end of its body.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        std::string name;
        if (sectionName(lines[i], name) && sameName(name, section)) header = i;
    }
    if (header == lines.size()) {
        if (!lines.empty()) giveLastLineAnEnding(lines.size() - 1);
        lines.push_back({"[" + section + "]", newline});
    }

    for (const auto& [key, value] : entries) {
        std::size_t end = header + 1;
        std::string name;
        while (end < lines.size() && !sectionName(lines[end], name)) ++end;

        bool replaced = false;
        for (std::size_t i = header + 1; i < end && !replaced; ++i) {
            const std::string existing = keyOf(lines[i]);
            if (!existing.empty() && sameName(existing, key)) {
                lines[i].content = existing + "=" + value;
                replaced = true;
            }
        }
        if (replaced) continue;
        std::size_t last = end - 1;  // after the last non-blank line of the section
        while (last > header && trimmed(lines[last].content).empty()) --last;
        giveLastLineAnEnding(last);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{key + "=" + value, newline});
    }

    std::string out;
    out.reserve(fileText.size() + 64 * entries.size());
    for (const Line& line : lines) out += line.content + line.ending;
    return out;
}

}  // namespace settings
