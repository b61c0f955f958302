/*
 * Holds the table of stored keys and what is built on it: reading a record from stored texts,
 * turning a record into per-section entries, and choosing the entries a save writes. readOptions
 * and entriesOf both walk optionKeys in table order, so the file follows that order. During
 * start-up TakenKeys collects which keys controls took and which the file lacked; once ended has
 * snapshotted what the controls showed, toSave drops the groups that keep their stored text.
 */
#include "settings/core/options.h"

#include <algorithm>
#include <stdexcept>

namespace settings {
namespace {

std::string switchText(bool on) { return on ? "1" : "0"; }

// A switch is on when its text is an integer other than 0; any other text is off.
bool switchOf(const std::string& text) { return integerOr(text, 0) != 0; }

// Templates over a member pointer make each row's reader and writer a plain function, as
// OptionKey's function-pointer fields need.
template <bool Options::*field>
void readSwitch(Options& o, const std::string& text) {
    o.*field = switchOf(text);
}
template <bool Options::*field>
std::string writeSwitch(const Options& o) {
    return switchText(o.*field);
}
// No parse happens here, so reading a number never fails, as OptionKey::read promises.
template <WholeNumber Options::*field>
void readNumber(Options& o, const std::string& text) {
    (o.*field).text = text;
}
template <WholeNumber Options::*field>
std::string writeNumber(const Options& o) {
    return (o.*field).text;
}

}  // namespace

const std::vector<OptionKey>& optionKeys() {
    // Built once on first use; the reference returned and the pointers findOptionKey hands out
    // stay valid for the whole run. Selected and SelectedName follow fpath, and only the last four
    // rows are written once changed.
    static const std::vector<OptionKey> keys = {
        {kSection, "autorun", "0", nullptr, readSwitch<&Options::autorun>, writeSwitch<&Options::autorun>},
        {kSection, "change", "0", nullptr, readSwitch<&Options::change>, writeSwitch<&Options::change>},
        {kSection, "changetime", "0", nullptr, readSwitch<&Options::changetime>, writeSwitch<&Options::changetime>},
        {kSection, "random", "0", nullptr, readSwitch<&Options::random>, writeSwitch<&Options::random>},
        {kSection, "hide", "0", nullptr, readSwitch<&Options::hide>, writeSwitch<&Options::hide>},
        {kSection, "close", "0", nullptr, readSwitch<&Options::close>, writeSwitch<&Options::close>},
        {kSection, "min", "20", nullptr, readNumber<&Options::min>, writeNumber<&Options::min>},
        {kSection, "sec", "60", nullptr, readNumber<&Options::sec>, writeNumber<&Options::sec>},
        {kSection, "fpath", nullptr, nullptr, [](Options& o, const std::string& t) { o.fpath = t; },
         [](const Options& o) { return o.fpath; }},
        {kSection, "Selected", "-1", "fpath",
         [](Options& o, const std::string& t) { o.selected = integerOr(t, -1); },
         [](const Options& o) { return integerText(o.selected); }},
        {kSection, "SelectedName", "", "fpath", [](Options& o, const std::string& t) { o.selectedName = t; },
         [](const Options& o) { return o.selectedName; }},
        {kMonitorsSection, "different", "0", nullptr, readSwitch<&Options::different>,
         writeSwitch<&Options::different>, true},
        {kLibrarySection, "subfolders", "0", nullptr, readSwitch<&Options::subfolders>,
         writeSwitch<&Options::subfolders>, true},
        {kLibrarySection, "style", "", nullptr, [](Options& o, const std::string& t) { o.style = t; },
         [](const Options& o) { return o.style; }, true},
        {kLibrarySection, "quiet", "1", nullptr, readSwitch<&Options::quiet>, writeSwitch<&Options::quiet>, true},
    };
    return keys;
}

// Exact, case-sensitive match on the name alone; every name in the table is distinct, so the
// section need not be compared.
const OptionKey* findOptionKey(const std::string& name) {
    for (const OptionKey& key : optionKeys())
        if (name == key.name) return &key;
    return nullptr;
}

Options readOptions(const StoredText& stored, const std::string& currentDirectory) {
    Options options;
    for (const OptionKey& key : optionKeys())
        key.read(options, stored(key.section, key.name, key.defaultText ? key.defaultText : currentDirectory));
    return options;
}

std::int32_t storedSelection(const std::vector<std::string>& names, std::int32_t index, const std::string& name) {
    // With names {"a","b","a"}: index 2 and name "a" stay 2; index 5 and name "a" give 0; name "c"
    // gives 5 unchanged.
    if (name.empty()) return index;
    if (index >= 0 && static_cast<std::size_t>(index) < names.size() && names[static_cast<std::size_t>(index)] == name)
        return index;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? index : static_cast<std::int32_t>(found - names.begin());
}

std::vector<SectionEntries> entriesOf(const Options& options) {
    std::vector<SectionEntries> sections;
    for (const OptionKey& key : optionKeys()) {
        auto at = sections.begin();
        while (at != sections.end() && at->section != key.section) ++at;
        // A section is added at its first key, giving Option, Monitors, Library in table order.
        if (at == sections.end()) at = sections.insert(sections.end(), {key.section, {}});
        at->entries.emplace_back(key.name, key.text(options));
    }
    return sections;
}

void leaveOutUnchanged(std::vector<SectionEntries>& sections, const StoredText& stored) {
    for (auto& [section, entries] : sections) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&, &section = section](const auto& e) {
                                         const OptionKey* key = findOptionKey(e.first);
                                         // E.g. quiet with text "1" and no stored quiet is left
                                         // out, while "0" is written; a stored empty text counts
                                         // as absent.
                                         return key && key->writtenOnceChanged && e.second == key->defaultText &&
                                                stored(section, e.first, "").empty();
                                     }),
                      entries.end());
    }
    // Sections emptied above are removed so no bare header is written.
    sections.erase(std::remove_if(sections.begin(), sections.end(), [](const auto& s) { return s.entries.empty(); }),
                   sections.end());
}

void TakenKeys::take(const std::string& key) {
    // An unknown name is a programming error, not bad file content.
    if (!findOptionKey(key)) throw std::logic_error("no settings key " + key);
    taken_.push_back(key);
}

void TakenKeys::missing(const std::string& key) {
    if (!findOptionKey(key)) throw std::logic_error("no settings key " + key);
    missing_.push_back(key);
}

void TakenKeys::ended(const Options& shown) {
    // The snapshot toSave compares against; until ended is called, toSave writes every key.
    atEnd_ = entriesOf(shown);
    ended_ = true;
}

std::vector<SectionEntries> TakenKeys::toSave(const Options& shown) const {
    std::vector<SectionEntries> sections = entriesOf(shown);
    if (!ended_) return sections;
    auto textAt = [](const std::vector<SectionEntries>& all, const OptionKey& key) {
        for (const auto& [section, entries] : all)
            for (const auto& [name, value] : entries)
                if (section == key.section && name == key.name) return value;
        return std::string();
    };
    // fpath, Selected and SelectedName form the group "fpath"; every other key is a group of its
    // own.
    auto group = [](const OptionKey& key) { return std::string(key.follows ? key.follows : key.name); };
    auto listed = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A group is written when a control took or changed one of its keys, or
    // when the file holds none of them.
    auto written = [&](const OptionKey& key) {
        // A group is kept only when no key was taken or changed and at least one is stored: fpath
        // stored and untouched, Selected unchanged, SelectedName missing, drops all three from the
        // save.
        bool noneStored = true;
        for (const OptionKey& other : optionKeys()) {
            if (group(other) != group(key)) continue;
            if (listed(taken_, other.name) || textAt(sections, other) != textAt(atEnd_, other)) return true;
            noneStored = noneStored && listed(missing_, other.name);
        }
        return noneStored;
    };
    // The name always comes from entriesOf, so findOptionKey finds it.
    auto kept = [&](const std::string& name) { return !written(*findOptionKey(name)); };
    for (auto& [section, entries] : sections)
        entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return kept(e.first); }),
                      entries.end());
    sections.erase(std::remove_if(sections.begin(), sections.end(), [](const auto& s) { return s.entries.empty(); }),
                   sections.end());
    return sections;
}

}  // namespace settings
