// Saving the settings: the keys of the settings file, then the autorun entry.
#include "app/main_form.h"
#include "app/settings_controls.h"

#include "platform/services.h"
#include "settings/autorun.h"
#include "settings/ini_file.h"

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
    return shown;
}

void TForm1::Pan_SaveClick(ui::Component*) {
    IniFile->writeSections(TakenSettings.toSave(shownOptions(*this)));

    settings::writeAutorun(CB_Autorun.checked());
}
