// Letter case of the texts the program compares and builds (extensions, drive
// letters, link addresses): only the letters A to Z change, whatever else the
// UTF-8 text holds.
#pragma once

#include <string>

namespace platform {

inline std::string lowerAscii(std::string value) {
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return value;
}

}  // namespace platform
