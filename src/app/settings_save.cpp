// Saving the settings: the ten keys of the settings file and the monitors'
// switch, then the autorun entry.
#include "app/main_form.h"

#include "platform/services.h"
#include "settings/autorun.h"
#include "settings/core/integer_text.h"
#include "settings/ini_file.h"
#include "settings/monitors_switch.h"

void TForm1::Pan_SaveClick(ui::Component*) {
    using settings::integerText;
    auto switchText = [](bool on) { return std::string(on ? "1" : "0"); };

    IniFile->writeSection(settings::kSection, {
                                                  {"autorun", switchText(CB_Autorun.checked())},
                                                  {"change", switchText(CB_Change.checked())},
                                                  {"changetime", switchText(CB_ChangeTime.checked())},
                                                  {"random", switchText(CB_Random.checked())},
                                                  {"hide", switchText(CB_Hide.checked())},
                                                  {"close", switchText(CB_Close.checked())},
                                                  {"min", integerText(RxSpin_Min.value())},
                                                  {"sec", integerText(RxSpin_Sec.value())},
                                                  {"fpath", DLBox.folder()},
                                                  {"Selected", integerText(FLBox.itemIndex())},
                                              });
    settings::writeDifferentPictures(*IniFile, N_Monitors.checked);

    settings::writeAutorun(CB_Autorun.checked());
}
