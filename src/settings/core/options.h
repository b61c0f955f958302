// The settings the program stores: one record, and one table of its keys
// (section, name, default, text written and how the text is read back). The
// start-up reads the record and gives it to the controls; the save makes the
// record from the controls and writes entriesOf it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/core/integer_text.h"
#include "settings/core/profile_text.h"

namespace settings {

inline constexpr const char* kSection = "Option";
// The switch "Разные картинки на мониторах" lives in a section of its own.
inline constexpr const char* kMonitorsSection = "Monitors";
// The pictures put on the desktop, written once there are any.
inline constexpr const char* kHistorySection = "History";
// The global keys: enabled, next, previous; written once the user turned them on.
inline constexpr const char* kKeysSection = "Keys";
// The options of the whole picture collection: sub-folders, the placement on
// the screen, quiet during games. Each key is written only once it differs
// from its default or is in the file already.
inline constexpr const char* kLibrarySection = "Library";

// A whole number kept as its stored text: a text that is not one fails only
// when its control takes it, so the message comes at that control's step.
struct WholeNumber {
    std::string text;
    // The number, or "'<text>' is not a valid integer value".
    std::int32_t value() const { return strictInteger(text); }
    static WholeNumber of(std::int64_t n) { return {integerText(n)}; }
};

struct Options {
    bool autorun = false;
    bool change = false;
    bool changetime = false;
    bool random = false;
    bool hide = false;
    bool close = false;
    WholeNumber min{"20"};
    WholeNumber sec{"60"};
    std::string fpath;  // read: the current directory when missing
    std::int32_t selected = -1;
    std::string selectedName;  // the selected file's name; empty: none stored
    bool different = false;  // [Monitors]
    bool subfolders = false;  // [Library]: the pictures of the whole tree under fpath
    std::string style;        // [Library]: the placement's text; empty: the system's, nothing written
    bool quiet = true;        // [Library]: timed changes wait while a full-screen program has the screen
};

// One key of the settings file.
struct OptionKey {
    const char* section;
    const char* name;
    // The text read when the key is missing; null for fpath, whose default is
    // the process's current directory at the moment of reading.
    const char* defaultText;
    // The key is kept or written together with this one (a key of the same
    // section): the stored selection belongs to the stored folder.
    const char* follows;
    // Reads the stored text (or the default) into the record; never fails.
    void (*read)(Options&, const std::string& text);
    // The text written for the record.
    std::string (*text)(const Options&);
    // A key a file gets only once it differs from its default: the settings of
    // a program that never offered it stay as they were.
    bool writtenOnceChanged = false;
};

// Every key, in the order of writing and of reading.
const std::vector<OptionKey>& optionKeys();
const OptionKey* findOptionKey(const std::string& name);

// The text stored for section and key, or def when the file, the section or
// the key is missing.
using StoredText =
    std::function<std::string(const std::string& section, const std::string& key, const std::string& def)>;

// The record as the settings file holds it; currentDirectory is fpath's default.
Options readOptions(const StoredText& stored, const std::string& currentDirectory);

// The entry of a list of names that a stored selection names: the stored
// index when its entry has the stored name or no name is stored; otherwise
// the first entry of that name; the index when no entry has it.
std::int32_t storedSelection(const std::vector<std::string>& names, std::int32_t index, const std::string& name);

// The keys of one section with their texts, in writing order.
struct SectionEntries {
    std::string section;
    ProfileEntries entries;
};
// The texts of every key, grouped by section in order of first appearance.
std::vector<SectionEntries> entriesOf(const Options& options);

// Leaves out of sections the keys written only once changed that still have
// their default text and are not stored (an empty stored text counts as none).
void leaveOutUnchanged(std::vector<SectionEntries>& sections, const StoredText& stored);

// Which stored keys the start-up took into their controls. A key whose stored
// text no control took (the start-up was abandoned before it, its folder could
// not be entered, the file could not be read) keeps that text at a save while
// its control still shows what it showed when the start-up ended. A key and
// the keys that follow it are kept or written together; keys the file does
// not hold are written unless the others of their group are kept.
class TakenKeys {
public:
    // The key's control has taken its stored value, or tried to and shows its
    // own instead (a bad number, replaced at the next save).
    void take(const std::string& key);
    // The file does not hold the key: it has no stored text of its own.
    void missing(const std::string& key);
    // What the controls showed when the start-up ended or was abandoned.
    void ended(const Options& shown);
    // The entries a save writes for what the controls show now: every key but
    // those that keep their stored text.
    std::vector<SectionEntries> toSave(const Options& shown) const;

private:
    std::vector<std::string> taken_;
    std::vector<std::string> missing_;
    std::vector<SectionEntries> atEnd_;
    bool ended_ = false;
};

}  // namespace settings
