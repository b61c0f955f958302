// The program's author as the program shows and links to it.
#pragma once

#include "platform/core/ascii_text.h"

#include <string>

namespace app {

constexpr char kAuthorName[] = "Murvane Team";
constexpr char kAuthorEmail[] = "Author@Murvane.example.com";
constexpr char kAuthorSite[] = "www.murvane.example.org";

// "mailto:" + the address with its letters A to Z lower-cased + "?subject=" +
// the subject as it is, blanks included, without any encoding.
inline std::string mailtoLink(const std::string& address, const std::string& subject) {
    return "mailto:" + text::lowerAscii(address) + "?subject=" + subject;
}

}  // namespace app
