// Saving the settings: the ten keys of the settings file, then the autorun entry.
#include "app/main_form.h"

#include "platform/services.h"
#include "settings/autorun.h"
#include "settings/ini_file.h"

void TForm1::Pan_SaveClick(ui::Component*) {
    using settings::kSection;

    IniFile->writeBool(kSection, "autorun", CB_Autorun.checked());
    IniFile->writeBool(kSection, "change", CB_Change.checked());
    IniFile->writeBool(kSection, "changetime", CB_ChangeTime.checked());
    IniFile->writeBool(kSection, "random", CB_Random.checked());
    IniFile->writeBool(kSection, "hide", CB_Hide.checked());
    IniFile->writeBool(kSection, "close", CB_Close.checked());
    IniFile->writeInteger(kSection, "min", RxSpin_Min.value());
    IniFile->writeInteger(kSection, "sec", RxSpin_Sec.value());
    IniFile->writeString(kSection, "fpath", DLBox.folder());
    IniFile->writeInteger(kSection, "Selected", FLBox.itemIndex());

    settings::writeAutorun(CB_Autorun.checked());
}
