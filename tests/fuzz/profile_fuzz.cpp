// libFuzzer target: arbitrary bytes as a settings file through the decoding,
// the encoding and the update of the profile text. Checks that decoding and
// encoding give the file back, that an update keeps every other line, writes
// each key once as "key=value", changes nothing when made again, and that the
// reader then finds every value written.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ascii_text.h"
#include "settings/core/profile_text.h"

namespace {

// Lines end at CR, LF or CRLF.
std::vector<std::string> lineContents(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

const char kBlanks[] = " \t\n\v\f\r\x1A";

bool namesOneOf(const std::string& line, const settings::ProfileEntries& entries) {
    std::string key = line.substr(0, line.find('='));
    key = key.substr(0, key.find('\0'));
    const auto first = key.find_first_not_of(kBlanks);
    if (first == std::string::npos) return false;
    key = key.substr(first, key.find_last_not_of(kBlanks) - first + 1);
    for (const auto& entry : entries)
        if (platform::lowerAscii(key) == platform::lowerAscii(entry.first)) return true;
    return false;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Decoding then encoding gives the file back (a UTF-16 file loses only an
    // odd last byte).
    const settings::ProfileText decoded = settings::decodeProfile(bytes);
    const std::string encoded = settings::encodeProfile(decoded);
    const bool utf16 = decoded.encoding == settings::ProfileEncoding::Utf16Le ||
                       decoded.encoding == settings::ProfileEncoding::Utf16Be;
    check(encoded == (utf16 && size % 2 ? bytes.substr(0, size - 1) : bytes));

    // The input up to its first "|" (at most 64 bytes) is also the value written.
    const std::string value = bytes.substr(0, std::min<std::size_t>(bytes.find('|'), 64));
    const std::string text = decoded.text;
    const settings::ProfileEntries entries = {{"min", value}, {"fpath", "C:\\x=" + value}, {"Selected", "-1"}};
    std::string once;
    try {
        once = settings::updateProfileText(text, "Option", entries);
    } catch (const std::invalid_argument&) {
        check(value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos);
        return 0;
    }
    check(settings::updateProfileText(once, "Option", entries) == once);
    const std::vector<std::string> after = lineContents(once);
    // Each key is there with its value.
    for (const auto& entry : entries) {
        bool found = false;
        for (const std::string& line : after)
            found = found || (namesOneOf(line, {entry}) && line.compare(line.find('=') + 1, std::string::npos,
                                                                        entry.second) == 0);
        check(found);
    }
    // The reader finds what the writer wrote (without the blanks at its ends).
    for (const auto& entry : entries) {
        const std::string written = entry.second;
        const auto first = written.find_first_not_of(kBlanks);
        const std::string expected =
            first == std::string::npos ? "" : written.substr(first, written.find_last_not_of(kBlanks) - first + 1);
        check(settings::findProfileValue(once, "Option", entry.first) == expected);
    }
    // Every line that is not one of the keys is still there, in order.
    std::size_t at = 0;
    for (const std::string& line : lineContents(text)) {
        if (namesOneOf(line, entries)) continue;
        while (at < after.size() && after[at] != line) ++at;
        check(at < after.size());
        ++at;
    }
    return 0;
}
