// Start-up, apply and close of the main window.
#include "app/main_form.h"

#include "help/core/about.h"
#include "pictures/wallpaper.h"
#include "platform/services.h"
#include "platform/ui/application.h"
#include "settings/core/integer_text.h"
#include "settings/ini_file.h"
#include "settings/monitors_switch.h"

#include <exception>

std::string ExePath;
std::unique_ptr<settings::IniFile> IniFile;

void TForm1::FormCreate(ui::Component*) {
    using settings::kSection;

    // 1, 2: where the program lives and its settings file.
    ExePath = pictures::exePath();
    IniFile = std::make_unique<settings::IniFile>(ExePath + settings::kFileName);

    // 3: the six switches, in this order; the rules of CB_ChangeTime and
    // CB_Close run as their states change.
    CB_Autorun.setChecked(IniFile->readBool(kSection, "autorun", false));
    CB_Change.setChecked(IniFile->readBool(kSection, "change", false));
    CB_ChangeTime.setChecked(IniFile->readBool(kSection, "changetime", false));
    CB_Random.setChecked(IniFile->readBool(kSection, "random", false));
    CB_Hide.setChecked(IniFile->readBool(kSection, "hide", false));
    CB_Close.setChecked(IniFile->readBool(kSection, "close", false));
    N_Monitors.checked = settings::readDifferentPictures(*IniFile);

    // 4, 5: the numbers must be whole numbers; the fields clamp them.
    RxSpin_Min.setValue(settings::strictInteger(IniFile->readString(kSection, "min", "20")));
    RxSpin_Sec.setValue(settings::strictInteger(IniFile->readString(kSection, "sec", "60")));

    // 6, 7: the stored folder and selection.
    DLBox.setFolderText(IniFile->readString(kSection, "fpath", platform::services().currentDirectory()));
    FLBox.setItemIndex(IniFile->readInteger(kSection, "Selected", -1));

    // 8: a hidden start.
    if (CB_Hide.checked()) ui::application().setShowMainForm(false);

    // 9, 10: hints.
    SText_Post.setHint(std::string("Написать автору:\r\n") + help::kAuthorEmail);
    RxTray.setHint(text());

    // 11: the periodic change wins over the timed exit.
    CB_ChangeTimeClick(this);
    CB_CloseClick(this);

    // 12, 13: both timers stop; the countdown starts from the full value.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    SecLeft = RxSpin_Sec.value();

    // A countdown stopped here and not armed again (CB_Close unchecked, a later
    // step failing, no timer to give) shows the idle look: no tick will come.
    try {
        // 14: preview, change at start and the periodic change need an existing file.
        // The periodic change starts whatever the preview and the change at
        // start give: a failing tick does not stop it, nor may a failing start.
        if (FLBox.selectedFileExists()) {
            std::exception_ptr failure;
            try {
                FLBoxChange(this);
                if (CB_Change.checked()) N_ChangeClick(this);
            } catch (...) {
                failure = std::current_exception();
            }
            if (CB_ChangeTime.checked()) {
                Timer2.setInterval(static_cast<UINT>(RxSpin_Min.value()) * 60000u);
                Timer2.setEnabled(true);
            }
            if (failure) std::rethrow_exception(failure);
        }

        // 15: the timed exit.
        if (CB_Close.checked()) armExitCountdown();
    } catch (...) {
        showCountdownIdle();
        throw;
    }
    if (!CB_Close.checked()) showCountdownIdle();
}

void TForm1::FormClose(ui::Component*, ui::CloseAction&) {
    Pan_SaveClick(this);
}

void TForm1::FormKeyDown(ui::Component*, WORD key) {
    if (key == VK_ESCAPE) close();
}

void TForm1::Pan_AplyClick(ui::Component*) {
    Pan_SaveClick(this);
    FormCreate(this);
}

void TForm1::Pan_CloseClick(ui::Component*) {
    close();
}
