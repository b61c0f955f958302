/*
 * Turns stored setting texts into 32-bit integers and back; parseInteger does the only scan, and
 * integerOr and strictInteger differ just in what a failed parse gives, a fallback or an error.
 */
#include "settings/core/integer_text.h"

#include <stdexcept>

namespace settings {

std::optional<std::int32_t> parseInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // An empty or all-blank text gives nothing; this check also keeps the text[i] reads below in
    // range.
    if (i == text.size()) return std::nullopt;

    // Hexadecimal after "$", or after "0x"/"0X".
    std::size_t hex = std::string::npos;
    if (text[i] == '$') hex = i + 1;
    else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) hex = i + 2;
    if (hex != std::string::npos) {
        i = hex;
        if (i == text.size()) return std::nullopt;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            char c = text[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checking after every digit keeps value far from 64-bit overflow: "$100000000" fails
            // at its ninth digit.
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        // "$FFFFFFFF" gives 4294967295, which the unsigned-to-signed cast turns into -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // A lone sign such as "-" or "  +" is no number.
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    // A minus sign allows one more: "-2147483648" reaches 2147483648 and negates to the lowest
    // int32, while "2147483648" fails.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t integerOr(const std::string& text, std::int32_t fallback) {
    auto value = parseInteger(text);
    return value ? *value : fallback;
}

std::int32_t strictInteger(const std::string& text) {
    auto value = parseInteger(text);
    if (!value) throw std::runtime_error("'" + text + "' is not a valid integer value");
    return *value;
}

std::string integerText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace settings
