/*
 * Tests the option record of the settings layer and its round trip through profile text. entriesOf
 * turns an Options record into sections of key and value entries, updateProfileText writes them
 * into text, and readOptions reads them back through a lookup callback. Other tests cover which
 * keys a save may leave out: leaveOutUnchanged compares against stored values, and TakenKeys
 * tracks which keys start-up loaded into their controls. The rest check WholeNumber fields that
 * keep their text until read, and storedSelection, which prefers a stored picture name over the
 * stored index.
 */
#include "settings/core/options.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>
#include <string>

namespace {

using settings::Options;

// The settings file's text as our writer makes it from a record.
std::string written(const Options& options, std::string text = "") {
    // Sections go through updateProfileText in entriesOf's order, so any starting text passed in
    // is updated in place rather than replaced.
    for (const auto& [section, entries] : settings::entriesOf(options))
        text = settings::updateProfileText(text, section, entries);
    return text;
}

Options readBack(const std::string& text, const std::string& currentDirectory = "C:\\cwd") {
    // The current directory is the default folder, so a text without fpath reads it back as fpath.
    return settings::readOptions(
        [&text](const std::string& section, const std::string& key, const std::string& def) {
            // A key the text lacks yields the default. profileResult then strips quotes and caps
            // the length, the way a value read from a file would be treated.
            return settings::profileResult(settings::findProfileValue(text, section, key).value_or(def));
        },
        currentDirectory);
}

// Every key's text as entriesOf gives it, by section and name.
std::set<std::string> texts(const Options& options) {
    // Comparing these sets compares every key's written text at once, whatever each field's type.
    std::set<std::string> all;
    for (const auto& [section, entries] : settings::entriesOf(options))
        for (const auto& [key, value] : entries) all.insert(section + "/" + key + "=" + value);
    return all;
}

TEST(SettingsOptions, EveryKeyComesBackAsItWasWritten) {
    // One record with a value other than the default in every field, and one
    // for each key that differs from the defaults in that key alone.
    Options all;
    // Every switch is set on and quiet off, so each differs from its default.
    all.autorun = all.change = all.changetime = all.random = all.hide = all.close = true;
    all.min = settings::WholeNumber::of(720);
    all.sec = settings::WholeNumber::of(5);
    // The folder and name hold bytes above 127, blanks and '=', so the round trip covers them.
    all.fpath = "D:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\\a = b";
    // The largest int32 checks that Selected keeps its full range through text.
    all.selected = 2147483647;
    all.selectedName = "\xD0\xB0 b.jpg";
    all.different = all.subfolders = true;
    all.style = "fill";
    all.quiet = false;
    const Options back = readBack(written(all));
    EXPECT_EQ(texts(back), texts(all));

    const Options defaults = readBack("");
    EXPECT_EQ(defaults.fpath, "C:\\cwd");
    // For each key alone, the key is set from all's text, written, and read back. The text must
    // survive both when written into empty text and when written over a file that already holds
    // every key.
    for (const settings::OptionKey& key : settings::optionKeys()) {
        SCOPED_TRACE(key.name);
        Options one = defaults;
        key.read(one, key.text(all));
        EXPECT_EQ(key.text(readBack(written(one))), key.text(all));
        // Written over a file that holds every key already, in place.
        EXPECT_EQ(key.text(readBack(written(one, written(all)))), key.text(all));
        // A file without the key reads its default.
        if (key.defaultText) {
            // For a key with a default text, reading empty text must give the same text as setting
            // that default into a copy of all.
            Options missing = all;
            key.read(missing, key.defaultText);
            EXPECT_EQ(key.text(readBack("")), key.text(missing));
        }
    }
}

TEST(SettingsOptions, TheTableWritesTheTenKeysInTheirOrderThenTheSelectedName) {
    // Sections come in a fixed order: Option holds the ten keys followed by SelectedName, with
    // defaults such as min 20, sec 60 and Selected -1. Library's quiet is on by default.
    const auto sections = settings::entriesOf(Options{});
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].section, "Option");
    EXPECT_EQ(sections[0].entries,
              (settings::ProfileEntries{{"autorun", "0"}, {"change", "0"}, {"changetime", "0"}, {"random", "0"},
                                        {"hide", "0"}, {"close", "0"}, {"min", "20"}, {"sec", "60"}, {"fpath", ""},
                                        {"Selected", "-1"}, {"SelectedName", ""}}));
    EXPECT_EQ(sections[1].section, "Monitors");
    EXPECT_EQ(sections[1].entries, (settings::ProfileEntries{{"different", "0"}}));
    EXPECT_EQ(sections[2].section, "Library");
    EXPECT_EQ(sections[2].entries, (settings::ProfileEntries{{"subfolders", "0"}, {"style", ""}, {"quiet", "1"}}));
}

TEST(SettingsOptions, TheLibraryKeysReachAFileOnlyOnceTurnedOnOrStored) {
    struct Case {
        const char* name;
        void (*set)(Options&);
        const char* storedKey;  // null: the file has none of the section's keys
        const char* stored;
        settings::ProfileEntries written;  // of [Library]
    };
    // The lookup returns the default for any key the file lacks, so a Library key at its default
    // and not stored is left out. A stored value, such as quiet 0 or style fit, makes the key be
    // written even when the current value is back at its default.
    const Case cases[] = {
        {"an old file, nothing turned on", [](Options&) {}, nullptr, nullptr, {}},
        {"sub-folders on", [](Options& o) { o.subfolders = true; }, nullptr, nullptr, {{"subfolders", "1"}}},
        {"a placement chosen", [](Options& o) { o.style = "tile"; }, nullptr, nullptr, {{"style", "tile"}}},
        {"quiet turned off", [](Options& o) { o.quiet = false; }, nullptr, nullptr, {{"quiet", "0"}}},
        {"quiet on again", [](Options&) {}, "quiet", "0", {{"quiet", "1"}}},
        {"back to the system's placement", [](Options&) {}, "style", "fit", {{"style", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        c.set(options);
        auto sections = settings::entriesOf(options);
        settings::leaveOutUnchanged(sections, [&](const std::string& section, const std::string& key,
                                                  const std::string& def) {
            // Only the case's one stored key is answered from the file; every other lookup returns
            // the default it is given.
            return c.storedKey && section == "Library" && key == c.storedKey ? std::string(c.stored) : def;
        });
        settings::ProfileEntries library;
        for (const auto& s : sections)
            if (s.section == "Library") library = s.entries;
        EXPECT_EQ(library, c.written);
    }
    // Read back: an old file has sub-folders off, the system's placement, quiet on.
    const Options old = readBack("[Option]\r\nrandom=1\r\n");
    EXPECT_FALSE(old.subfolders);
    EXPECT_EQ(old.style, "");
    EXPECT_TRUE(old.quiet);
    EXPECT_FALSE(readBack("[Library]\r\nquiet=0\r\n").quiet);
}

TEST(SettingsOptions, TheMonitorsSwitchReachesAFileOnlyOnceItIsOnOrStored) {
    struct Case {
        const char* name;
        const char* stored;  // null: the file has no such key
        bool on;
        bool written;
    };
    // An empty stored value counts as nothing stored. Any other stored value keeps the key
    // written, even when it equals the current one.
    const Case cases[] = {
        {"never offered, off", nullptr, false, false},
        {"stored empty, off", "", false, false},
        {"never offered, on", nullptr, true, true},
        {"stored off, still off", "0", false, true},
        {"stored on, now off", "1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.different = c.on;
        auto sections = settings::entriesOf(options);
        settings::leaveOutUnchanged(sections, [&](const std::string& section, const std::string& key,
                                                  const std::string& def) {
            return c.stored && section == "Monitors" && key == "different" ? std::string(c.stored) : def;
        });
        ASSERT_FALSE(sections.empty());
        EXPECT_EQ(sections[0].entries.size(), 11u);  // the keys of Option are always written
        // Written means Monitors is the only section after Option and holds just different, with
        // the current value.
        const bool written = sections.size() == 2 && sections[1].section == "Monitors" &&
                             sections[1].entries == settings::ProfileEntries{{"different", c.on ? "1" : "0"}};
        EXPECT_EQ(written, c.written);
    }
}

struct Stored {
    const char* text;
    bool on;
    int selected;
};

TEST(SettingsOptions, SwitchesAndTheIndexReadAnyIntegerAndFallBackOnOthers) {
    // A switch is on for any nonzero integer and off for zero or for text that is no integer.
    // Selected falls back to -1 on the same texts, including a number past the int32 range. "1 "
    // reads as 1 because the value is trimmed when it is found, before parsing.
    const Stored cases[] = {
        {"1", true, 1},    {"2", true, 2},     {"-1", true, -1},     {"0x1", true, 1},   {"$10", true, 16},
        {"0", false, 0},   {"", false, -1},    {"true", false, -1},  {"yes", false, -1}, {"on", false, -1},
        {"0x", false, -1}, {"1 ", true, 1},    {"abc", false, -1},   {"99999999999", false, -1},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string v = c.text;
        const Options o = readBack("[Option]\r\nautorun=" + v + "\r\nSelected=" + v + "\r\n");
        EXPECT_EQ(o.autorun, c.on);
        EXPECT_EQ(o.selected, c.selected);
    }
}

TEST(SettingsOptions, NumbersKeepTheirTextUntilTheirControlTakesThem) {
    // min is too big for int32 and sec is hexadecimal after blanks; both keep their trimmed text,
    // and $1E reads as 30 once value() is called.
    const Options o = readBack("[Option]\r\nmin=99999999999\r\nsec=  $1E\r\n");
    EXPECT_EQ(o.min.text, "99999999999");
    try {
        (void)o.min.value();
        ADD_FAILURE() << "read as a number";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'99999999999' is not a valid integer value");
    }
    EXPECT_EQ(o.sec.value(), 30);
    EXPECT_EQ(readBack("").min.value(), 20);
    EXPECT_EQ(readBack("").sec.value(), 60);
}

// The names of the keys a save writes.
std::vector<std::string> namesSaved(const std::vector<settings::SectionEntries>& sections) {
    std::vector<std::string> names;
    for (const auto& [section, entries] : sections)
        for (const auto& [key, value] : entries) names.push_back(key);
    return names;
}

TEST(SettingsOptions, KeysNoControlTookKeepTheirStoredTextUntilTheirControlChanges) {
    // atEnd stands for the record as start-up leaves it; each case copies it and applies its
    // change.
    Options atEnd;
    atEnd.fpath = "C:\\start";
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        void (*change)(Options&);
        std::vector<std::string> saved;
        // Keys the file did not contain, reported through missing.
        std::vector<std::string> missing = {};
    };
    // A changed key is saved together with its group: fpath, Selected and SelectedName go as one.
    const std::vector<std::string> ten = {"autorun", "change", "changetime", "random",   "hide",        "close",
                                          "min",     "sec",    "fpath",      "Selected", "SelectedName"};
    std::vector<std::string> all = ten;
    for (const char* name : {"different", "subfolders", "style", "quiet"}) all.push_back(name);
    // A key is saved if start-up took it or if it differs from atEnd; a change undone counts as
    // none. A key the file lacks is saved. The exception is a key whose group still has keys left
    // in the file untaken, which keeps them all as stored. A group missing whole is written.
    const Case cases[] = {
        {"every key taken", all, [](Options&) {}, all},
        {"abandoned at a bad min", {"autorun", "change", "changetime", "random", "hide", "close", "min"},
         [](Options&) {}, {"autorun", "change", "changetime", "random", "hide", "close", "min"}},
        {"then the seconds changed", {"autorun", "change", "changetime", "random", "hide", "close", "min"},
         [](Options& o) { o.sec = settings::WholeNumber::of(90); },
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}},
        {"a folder that could not be entered", {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"},
         [](Options&) {}, {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}},
        {"then another folder chosen: its selection goes with it",
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"},
         [](Options& o) { o.fpath = "C:\\other"; }, ten},
        {"then a picture chosen: its folder goes with it",
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"},
         [](Options& o) { o.selected = 3; }, ten},
        {"an unreadable file: only what the user changed", {}, [](Options& o) { o.random = true; }, {"random"}},
        {"changed and changed back counts as unchanged", {},
         [](Options& o) { o.hide = !o.hide, o.hide = !o.hide; }, {}},
        {"a key the file lacks is written from its control",
         {"autorun", "change", "changetime", "random", "hide", "close", "min"}, [](Options&) {},
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}, {"sec"}},
        {"unless its group is kept: an older file without the name",
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}, [](Options&) {},
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}, {"SelectedName"}},
        {"a group the file lacks whole is written",
         {"autorun", "change", "changetime", "random", "hide", "close", "min", "sec"}, [](Options&) {}, ten,
         {"fpath", "Selected", "SelectedName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::TakenKeys taken;
        for (const std::string& key : c.taken) taken.take(key);
        for (const std::string& key : c.missing) taken.missing(key);
        // ended fixes the record that later changes are measured against.
        taken.ended(atEnd);
        Options now = atEnd;
        c.change(now);
        EXPECT_EQ(namesSaved(taken.toSave(now)), c.saved);
    }
    // Before any start-up has ended, everything is written.
    EXPECT_EQ(namesSaved(settings::TakenKeys().toSave(atEnd)), all);
    // Taking a name that is not an option key throws logic_error.
    EXPECT_THROW(settings::TakenKeys().take("nokey"), std::logic_error);
}

TEST(SettingsOptions, AStoredNameStillInTheListWinsOverTheIndex) {
    // b.jpeg is listed twice to show which of two equal entries wins.
    const std::vector<std::string> names = {"a.jpg", "b.jpeg", "b.jpeg", "c.bmp"};
    struct Case {
        int index;
        const char* name;
        int selected;
    };
    const Case cases[] = {
        {1, "", 1},          // no name stored: the index, as an older file has it
        {0, "c.bmp", 3},     // a picture added ahead of the stored one
        {2, "b.jpeg", 2},    // the index already names it (a name listed twice)
        {0, "b.jpeg", 1},    // else its first entry
        {1, "gone.jpg", 1},  // a name no longer listed: the index
        {-1, "gone.jpg", -1},
        {7, "C.BMP", 7},     // names as the list spells them
    };
    // The name is matched exactly, case included. If the entry at the index already bears the
    // name, the index stands; otherwise the first entry with that name wins. With no match the
    // index stands as stored, even -1 or one past the list's end.
    for (const Case& c : cases) EXPECT_EQ(settings::storedSelection(names, c.index, c.name), c.selected) << c.name;
}

}  // namespace
