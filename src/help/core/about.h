// What the program says about itself: its title and its author, as the program
// shows them and links to them.
#pragma once

#include "platform/core/ascii_text.h"

#include <string>

namespace help {

// The application title: the taskbar button, every error message's caption,
// the subject of the mail links, the start of the main window's caption and
// the help window's title line.
constexpr char kApplicationTitle[] = "Murvane  ver 1.1";

constexpr char kAuthorName[] = "Murvane Team";
constexpr char kAuthorEmail[] = "Author@Murvane.example.com";
constexpr char kAuthorSite[] = "www.murvane.example.org";

// "mailto:" + the address with its letters A to Z lower-cased + "?subject=" +
// the subject as it is, blanks included, without any encoding.
inline std::string mailtoLink(const std::string& address, const std::string& subject) {
    return "mailto:" + platform::lowerAscii(address) + "?subject=" + subject;
}

}  // namespace help
