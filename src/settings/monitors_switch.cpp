/*
 * Reads and writes the key "different" of the Monitors section; off is written only where that key
 * already holds non-empty text.
 */
#include "settings/monitors_switch.h"

namespace settings {

namespace {
constexpr const char* kKey = "different";
}

bool readDifferentPictures(const IniFile& file) { return file.readBool(kMonitorsSection, kKey, false); }

void writeDifferentPictures(const IniFile& file, bool on) {
    if (!on && file.readString(kMonitorsSection, kKey, "").empty()) return;
    file.writeSection(kMonitorsSection, {{kKey, on ? "1" : "0"}});
}

}  // namespace settings
