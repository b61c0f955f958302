#include "size_text.h"

#include <charconv>

namespace pictures {

std::string formatSizeKb(std::uint64_t bytes, const std::string& decimalSeparator) {
    const double kb = static_cast<double>(bytes) / 1000.0;
    char text[64];
    // to_chars, unlike printf, does not depend on the C locale.
    const auto end = std::to_chars(text, text + sizeof text, kb, std::chars_format::general, 15).ptr;
    std::string out;
    for (const char* p = text; p != end; ++p) {
        if (*p == '.')
            out += decimalSeparator;
        else
            out += *p;
    }
    return out;
}

}  // namespace pictures
