// Saving the settings: the ten keys of the settings file, the monitors'
// switch, the history of pictures and the global keys, then the autorun entry.
#include "app/main_form.h"
#include "app/settings_controls.h"

#include "settings/autorun.h"
#include "settings/ini_file.h"

namespace app {

settings::Options shownOptions(const TForm1& form) {
    settings::Options shown;
    shown.autorun = form.CB_Autorun.checked();
    shown.change = form.CB_Change.checked();
    shown.changetime = form.CB_ChangeTime.checked();
    shown.random = form.CB_Random.checked();
    shown.hide = form.CB_Hide.checked();
    shown.close = form.CB_Close.checked();
    shown.min = settings::WholeNumber::of(form.RxSpin_Min.value());
    shown.sec = settings::WholeNumber::of(form.RxSpin_Sec.value());
    shown.fpath = form.DLBox.folder();
    shown.selected = form.FLBox.itemIndex();
    if (shown.selected >= 0 && shown.selected < form.FLBox.count()) shown.selectedName = form.FLBox.item(shown.selected);
    shown.different = form.N_Monitors.checked;
    shown.subfolders = form.N_Subfolders.checked;
    shown.style = pictures::placementInfo(form.placement()).text;
    shown.quiet = form.N_Quiet.checked;
    return shown;
}

void TForm1::Pan_SaveClick(ui::Component*) {
    std::vector<settings::SectionEntries> sections = TakenSettings.toSave(shownOptions(*this));
    const settings::IniFile::Contents stored = IniFile->read();
    settings::leaveOutUnchanged(sections, [&stored](const std::string& section, const std::string& key,
                                                    const std::string& def) { return stored.value(section, key, def); });
    // The history only once there is one: a file of a user who never changed
    // a picture stays as it is.
    if (!changer.history().empty()) sections.push_back({settings::kHistorySection, changer.history().toEntries()});
    // The keys once the user has turned them on (or the file has them).
    if (KeysStored || N_Keys.checked)
        sections.push_back({settings::kKeysSection,
                            {{"enabled", N_Keys.checked ? "1" : "0"}, {"next", NextKeyText}, {"previous", PreviousKeyText}}});
    IniFile->writeSections(sections);

    settings::writeAutorun(CB_Autorun.checked());
}

}  // namespace app
