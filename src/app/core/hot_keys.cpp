/*
 * Reads a key combination written as text, for example "Ctrl+Alt+PageDown", into RegisterHotKey
 * modifier bits and a virtual-key code. parseHotKey splits the text at each "+" and trims and
 * lowers every part. Every part but the last must name a distinct modifier, and the last must name
 * a key. Any part that fails, or a combination without Ctrl, Alt or Win, gives no result.
 */
#include "app/core/hot_keys.h"

#include <vector>

namespace app {
namespace {

std::string lowerTrimmed(const std::string& text) {
    // Only spaces and tabs are trimmed. A part that is all blanks becomes empty, and no name
    // matches that.
    std::size_t from = text.find_first_not_of(" \t");
    std::size_t to = text.find_last_not_of(" \t");
    std::string part = from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
    for (char& c : part)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return part;
}

unsigned modifierOf(const std::string& name) {
    // Returns 0 for any other name, and parseHotKey treats 0 as failure.
    if (name == "ctrl" || name == "control") return kModControl;
    if (name == "alt") return kModAlt;
    if (name == "shift") return kModShift;
    if (name == "win") return kModWin;
    return 0;
}

// The virtual-key code of a key's name; 0 for none.
unsigned keyOf(const std::string& name) {
    // The virtual-key code of a letter is its uppercase ASCII code; that of a digit is its ASCII
    // code.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<unsigned>(name[0] - 'a' + 'A');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<unsigned>(name[0]);
    // Because the second character must be 1 to 9, stoi never meets a non-digit first. The check
    // below rejects "f1x", which stoi would read as 1. For example, "f12" gives 0x70 + 11 = 0x7B,
    // and "f25" gives 0.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
        const int n = std::stoi(name.substr(1));
        if (name.size() == 3 && (name[2] < '0' || name[2] > '9')) return 0;
        if (n >= 1 && n <= 24) return 0x70u + static_cast<unsigned>(n - 1);  // VK_F1 ...
        return 0;
    }
    struct Named {
        const char* name;
        unsigned key;
    };
    // Each alias shares the code of the full name.
    static const Named named[] = {
        {"pageup", 0x21},   {"pgup", 0x21}, {"pagedown", 0x22}, {"pgdn", 0x22}, {"end", 0x23},   {"home", 0x24},
        {"left", 0x25},     {"up", 0x26},   {"right", 0x27},    {"down", 0x28}, {"insert", 0x2D}, {"ins", 0x2D},
        {"delete", 0x2E},   {"del", 0x2E},  {"space", 0x20},    {"pause", 0x13},
    };
    for (const Named& n : named)
        if (name == n.name) return n.key;
    return 0;
}

}  // namespace

std::optional<HotKey> parseHotKey(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t plus = text.find('+', from);
        // "Ctrl++X" yields an empty middle part, which then fails as a modifier.
        parts.push_back(lowerTrimmed(text.substr(from, plus == std::string::npos ? std::string::npos : plus - from)));
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    HotKey hotKey;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const unsigned modifier = modifierOf(parts[i]);
        // A repeated modifier, as in "Ctrl+ctrl+X", is refused.
        if (modifier == 0 || (hotKey.modifiers & modifier)) return std::nullopt;
        hotKey.modifiers |= modifier;
    }
    // Empty text gives one empty part, and therefore key 0.
    hotKey.key = keyOf(parts.back());
    // For example, "Shift+F5" has a key but only Shift, so it is refused.
    if (hotKey.key == 0 || !(hotKey.modifiers & (kModControl | kModAlt | kModWin))) return std::nullopt;
    return hotKey;
}

}  // namespace app
