// The global keys for the next and the previous picture: a combination as a
// person writes it in the settings file ("Ctrl+Alt+PageDown"), read into the
// modifiers and the virtual key that RegisterHotKey takes.
#pragma once

#include <optional>
#include <string>

namespace app {

// The modifier bits of RegisterHotKey.
inline constexpr unsigned kModAlt = 0x0001;
inline constexpr unsigned kModControl = 0x0002;
inline constexpr unsigned kModShift = 0x0004;
inline constexpr unsigned kModWin = 0x0008;
inline constexpr unsigned kModNoRepeat = 0x4000;

struct HotKey {
    unsigned modifiers = 0;
    unsigned key = 0;  // a virtual-key code
    bool operator==(const HotKey& o) const { return modifiers == o.modifiers && key == o.key; }
};

// The defaults. Ctrl+Alt with a letter is AltGr on many keyboards (it types
// €, @, ą ...), graphics drivers take Ctrl+Alt with the arrows, and Windows
// keeps the Win key's combinations: Ctrl+Alt with Page Down and Page Up is
// none of these.
inline constexpr const char* kDefaultNextKey = "Ctrl+Alt+PageDown";
inline constexpr const char* kDefaultPreviousKey = "Ctrl+Alt+PageUp";

// "Ctrl+Alt+N": modifier names (Ctrl or Control, Alt, Shift, Win) and one key
// (a letter, a digit, F1 to F24, PageUp/PgUp, PageDown/PgDn, Home, End,
// Insert/Ins, Delete/Del, Left, Right, Up, Down, Space, Pause), joined by
// "+", in any case, blanks around the parts allowed. At least one of Ctrl,
// Alt and Win: a key with Shift alone or none would take typing away. Null
// when the text names no such combination.
std::optional<HotKey> parseHotKey(const std::string& text);

}  // namespace app
