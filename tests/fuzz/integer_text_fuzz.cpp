// libFuzzer target: arbitrary text as a stored integer or switch. The reading
// is compared with a model built on std::from_chars, and every number read
// must come back from its own written form. A mismatch, a crash or a
// sanitizer report is a finding.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "settings/core/integer_text.h"

namespace {

[[noreturn]] void finding() { __builtin_trap(); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Hexadecimal digits only, at most 32 bits, wrapped into the signed range.
std::optional<std::int32_t> hexModel(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (!isHexDigit(c)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Optional sign, then decimal digits only, within the 32-bit range.
std::optional<std::int32_t> decimalModel(std::string text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!isDigit(c)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// "0x" or "0X" with more after it.
bool startsWithHexPrefix(const std::string& text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> got = settings::parseInteger(text);

    // Blanks, then "$" or "0x" and hexadecimal digits, or a decimal number.
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) start = text.size();
    const std::string rest = text.substr(start);
    std::optional<std::int32_t> expected;
    if (!rest.empty() && rest[0] == '$')
        expected = hexModel(rest.substr(1));
    else if (startsWithHexPrefix(rest))
        expected = hexModel(rest.substr(2));
    else
        expected = decimalModel(rest);

    if (got != expected) finding();

    if (got) {
        if (settings::parseInteger(settings::integerText(*got)) != got) finding();
        if (settings::integerOr(text, 7) != *got || settings::strictInteger(text) != *got) finding();
    } else {
        if (settings::integerOr(text, -3) != -3) finding();
        try {
            settings::strictInteger(text);
            finding();
        } catch (const std::runtime_error& e) {
            const std::string message = "'" + text + "' is not a valid integer value";
            if (std::strcmp(e.what(), message.c_str()) != 0) finding();
        }
    }

    // The written form of any 64-bit number reads back as that number.
    std::int64_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    const std::string written = settings::integerText(number);
    std::int64_t back = 0;
    const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), back);
    if (error != std::errc() || end != written.data() + written.size() || back != number) finding();
    return 0;
}
