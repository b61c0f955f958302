#include "app/cold_command.h"

#include "app/changer.h"
#include "help/core/about.h"
#include "pictures/core/exclusions.h"
#include "pictures/tree_reader.h"
#include "platform/console.h"
#include "pictures/core/placement.h"
#include "platform/process.h"
#include "platform/services.h"
#include "platform/text.h"
#include "settings/core/integer_text.h"
#include "settings/ini_file.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace app {
namespace {

// The stored folder as a full path: a relative one is taken from the current folder.
std::string fullFolder(const std::string& folder) {
    const std::wstring wide = platform::widen(folder);
    const std::wstring full = platform::readGrowing(
        [&wide](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
    return full.empty() ? folder : platform::narrow(full);
}

}  // namespace

void runWithoutWindow(Command command, const std::string& file) {
    const settings::IniFile ini(platform::exePath() + settings::kFileName);
    const settings::IniFile::Contents contents = ini.read();
    if (!contents.readable()) throw std::runtime_error("Unable to read " + ini.path());
    const auto stored = [&contents](const std::string& section, const std::string& key, const std::string& def) {
        return contents.value(section, key, def);
    };
    const settings::Options options = settings::readOptions(stored, platform::services().currentDirectory());

    Changer changer;
    // Nobody watches a command from outside pick its picture (a scheduled
    // task, say): what cannot be shown is passed over, and named at the end.
    changer.choice = {options.random, options.different, true, pictures::placementOfText(options.style)};
    PictureList list = listPictures(fullFolder(options.fpath));
    // With the pictures of the sub-folders, their tree is read here and now:
    // there is no window to keep waiting.
    if (options.subfolders && choosesPicture(command))
        changer.setTree(std::make_shared<const pictures::TreeReading>(pictures::readTreeNow(list.folder)));
    const int selection = settings::storedSelection(list.names, options.selected, options.selectedName);
    changer.setList(std::move(list), selection);
    changer.setHistory(pictures::PictureHistory::fromText(
        [&contents](const std::string& key) { return contents.value(settings::kHistorySection, key, ""); }));
    changer.exclusions = pictures::Exclusions(contents.lines(pictures::kExcludedSection));
    changer.onExclusionsChanged = [&] {
        ini.writeSections({}, {{pictures::kExcludedSection, changer.exclusions.paths()}});
    };

    // Nothing to show or close without a window.
    if (!changer.run(command, file)) return;

    // The selection (where it moved) and the history; every other key stays as it is.
    std::vector<settings::SectionEntries> sections;
    if (changer.selection() != selection) {
        std::string name;
        if (changer.selection() >= 0) name = changer.list().names[static_cast<std::size_t>(changer.selection())];
        sections.push_back({settings::kSection, {{"Selected", settings::integerText(changer.selection())},
                                                 {"SelectedName", name}}});
    }
    if (!changer.history().empty()) sections.push_back({settings::kHistorySection, changer.history().toEntries()});
    if (!sections.empty()) ini.writeSections(sections);
    // Once all is saved: a box may wait long for someone to close it.
    const std::string passed = changer.passedOver.untoldMessage();
    if (!passed.empty()) platform::tellUser(passed, help::kApplicationTitle);
}

}  // namespace app
