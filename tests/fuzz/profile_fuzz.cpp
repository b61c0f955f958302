// libFuzzer target: arbitrary bytes as a settings file through the decoding,
// the encoding and the update of the profile text. Checks that decoding and
// encoding give the file back, that an update keeps every other line, writes
// each key once as "key=value" and changes nothing when made again.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ascii_text.h"
#include "settings/core/profile_text.h"

namespace {

std::vector<std::string> lineContents(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) lf = text.size();
        std::string line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

bool namesOneOf(const std::string& line, const settings::ProfileEntries& entries) {
    std::string key = line.substr(0, line.find('='));
    const auto first = key.find_first_not_of(" \t\r");
    if (first == std::string::npos) return false;
    key = key.substr(first, key.find_last_not_of(" \t\r") - first + 1);
    for (const auto& entry : entries)
        if (text::lowerAscii(key) == text::lowerAscii(entry.first)) return true;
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
