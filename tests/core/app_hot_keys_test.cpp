// The global keys as written in the settings file.
#include "app/core/hot_keys.h"

#include <gtest/gtest.h>

namespace {

using app::HotKey;

// Each text must parse to the given modifier bits and key code. Letter case, spaces around names
// and plus signs, and short or long names such as Ctrl and Control or PgUp and PageDown are all
// accepted.
TEST(HotKeyText, ReadsTheCombinationsAPersonWrites) {
    struct Case {
        const char* text;
        HotKey key;
    };
    const Case cases[] = {
        {"Ctrl+Alt+PageDown", {app::kModControl | app::kModAlt, 0x22}},
        {"ctrl+alt+pgup", {app::kModControl | app::kModAlt, 0x21}},
        {" Control + Shift + N ", {app::kModControl | app::kModShift, 'N'}},
        {"Alt+F12", {app::kModAlt, 0x7B}},
        {"Win+Alt+1", {app::kModWin | app::kModAlt, '1'}},
        {"CTRL+ALT+F24", {app::kModControl | app::kModAlt, 0x87}},
        {"Ctrl+Del", {app::kModControl, 0x2E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = app::parseHotKey(c.text);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, c.key);
    }
    // Both built-in default keys must parse too.
    EXPECT_TRUE(app::parseHotKey(app::kDefaultNextKey));
    EXPECT_TRUE(app::parseHotKey(app::kDefaultPreviousKey));
}

// No key comes back for a bare key, Shift alone as modifier, a repeated modifier, a missing key or
// modifier, a function key outside F1 to F24, a non-ASCII letter, an unknown modifier name, a
// two-letter key or a spaced key name.
TEST(HotKeyText, NamesNoKeyForAnythingElse) {
    for (const char* text : {"", "N", "Shift+N", "Ctrl+", "+N", "Ctrl+Ctrl+N", "Ctrl+Alt", "Ctrl+Alt+Ф", "Ctrl+F25",
                             "Ctrl+F0", "Ctrl+F1x", "Strg+Alt+N", "Ctrl+Alt+NN", "Ctrl+Alt+Page Down"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(app::parseHotKey(text));
    }
}

}  // namespace
