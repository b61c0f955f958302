// How stored settings texts become numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace settings {

// Reads a 32-bit integer the way the settings file stores it: optional leading
// blanks, then either an optional sign and decimal digits, or hexadecimal digits
// after "$" or "0x"/"0X" (without a sign). Nothing may
// follow the number. Hexadecimal takes up to 32 bits and wraps into the signed
// range ($FFFFFFFF is -1). Anything else gives nothing.
std::optional<std::int32_t> parseInteger(const std::string& text);

// parseInteger, or the fallback when the text is not an integer.
std::int32_t integerOr(const std::string& text, std::int32_t fallback);

// parseInteger, or an error "'<text>' is not a valid integer value".
std::int32_t strictInteger(const std::string& text);

// Shortest decimal form: digits, with "-" when negative.
std::string integerText(std::int64_t value);

}  // namespace settings
