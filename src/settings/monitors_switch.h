// The switch "Разные картинки на мониторах": key "different" of a section of
// its own, "Monitors", beside the section of the other settings.
#pragma once

#include "settings/ini_file.h"

namespace settings {

inline constexpr const char* kMonitorsSection = "Monitors";

// Off when missing; read by the rules of the other switches.
bool readDifferentPictures(const IniFile& file);

// Writes "1" or "0". A file that never had the switch gets it only once it is
// on, so the settings of a program that never offered it stay as they were.
void writeDifferentPictures(const IniFile& file, bool on);

}  // namespace settings
