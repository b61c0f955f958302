// Start-up, apply and close of the main window.
#include "app/main_form.h"

#include "app/core/hot_keys.h"
#include "app/settings_controls.h"

#include "help/core/about.h"
#include "pictures/core/exclusions.h"
#include "platform/process.h"
#include "platform/replacing_file.h"
#include "platform/services.h"
#include "settings/core/integer_text.h"
#include "settings/ini_file.h"
#include "ui/application.h"
#include "ui/event.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

void TForm1::FormCreate(ui::Component*) {
    // 1, 2: where the program lives and its settings file.
    ExePath = platform::exePath();
    // What a run that was killed half-way left beside the program (a bitmap
    // of hundreds of megabytes, say) goes now, not at the next change.
    platform::removeLeftovers(platform::services(), ExePath);
    IniFile = std::make_unique<settings::IniFile>(ExePath + settings::kFileName);
    const settings::IniFile::Contents contents = IniFile->read();
    const settings::Options stored = settings::readOptions(
        [&contents](const std::string& section, const std::string& key, const std::string& def) {
            return contents.value(section, key, def);
        },
        platform::services().currentDirectory());

    // What the steps below take; the controls as they leave them, also when a step fails.
    TakenSettings = settings::TakenKeys();
    auto take = [this, &contents](const char* key) {
        if (contents.readable()) TakenSettings.take(key);
    };
    for (const settings::OptionKey& key : settings::optionKeys())
        if (contents.readable() && !contents.holds(key.section, key.name)) TakenSettings.missing(key.name);
    struct RecordEnd {
        TForm1& form;
        ~RecordEnd() { form.TakenSettings.ended(shownOptions(form)); }
    };
    {
        const RecordEnd recordEnd{*this};
        // A file that is there but cannot be read (another program holds it
        // shut) is reported, not taken for a missing one: its keys stay as
        // stored until the user changes them.
        if (!contents.readable()) throw std::runtime_error("Cannot open file " + IniFile->path());

        // 3: the six switches, in this order; the rules of CB_ChangeTime and
        // CB_Close run as their states change.
        CB_Autorun.setChecked(stored.autorun), take("autorun");
        CB_Change.setChecked(stored.change), take("change");
        CB_ChangeTime.setChecked(stored.changetime), take("changetime");
        CB_Random.setChecked(stored.random), take("random");
        CB_Hide.setChecked(stored.hide), take("hide");
        CB_Close.setChecked(stored.close), take("close");
        N_Monitors.checked = stored.different, take("different");
        N_Subfolders.checked = stored.subfolders, take("subfolders");
        N_Placement.checkRadio(placementItem(pictures::placementOfText(stored.style))), take("style");
        N_Quiet.checked = stored.quiet, take("quiet");

        // 4, 5: the numbers must be whole numbers; the fields clamp them. A
        // text that is not one is replaced by the field's value at the next save.
        take("min"), RxSpin_Min.setValue(stored.min.value());
        take("sec"), RxSpin_Sec.setValue(stored.sec.value());

        // 6, 7: the stored folder and selection (the stored name, while the
        // list holds it, wins over the index); a folder that cannot be entered
        // stays stored, and its selection with it.
        DLBox.setFolderText(stored.fpath), take("fpath");
        std::vector<std::string> names;
        for (int i = 0; i < FLBox.count(); ++i) names.push_back(FLBox.item(i));
        FLBox.setItemIndex(settings::storedSelection(names, stored.selected, stored.selectedName));
        take("Selected"), take("SelectedName");
    }
    listShown();
    // What was put on the desktop before, kept across restarts.
    changer.setHistory(pictures::PictureHistory::fromText(
        [&contents](const std::string& key) { return contents.value(settings::kHistorySection, key, ""); }));
    changer.exclusions = pictures::Exclusions(contents.lines(pictures::kExcludedSection));
    // The tree of pictures under the folder, read anew at every start.
    readTree(true);
    updateTrayItems();
    // The global keys, as the user last left them (off unless asked for).
    N_Keys.checked = settings::integerOr(contents.value(settings::kKeysSection, "enabled", "0"), 0) != 0;
    NextKeyText = contents.value(settings::kKeysSection, "next", kDefaultNextKey);
    PreviousKeyText = contents.value(settings::kKeysSection, "previous", kDefaultPreviousKey);
    KeysStored = contents.holds(settings::kKeysSection, "enabled") || contents.holds(settings::kKeysSection, "next") ||
                 contents.holds(settings::kKeysSection, "previous");
    // A key that cannot be had is told of once the start is done; the rest works.
    const std::optional<std::string> keysFailure = ui::catchEvent([this] { registerKeys(); });

    // 8: a hidden start.
    if (CB_Hide.checked()) ui::application().setShowMainForm(false);

    // 9, 10: hints.
    SText_Post.setHint(std::string("Написать автору:\r\n") + help::kAuthorEmail);
    hintBase_ = text();
    showTreeHint();

    // 11: the periodic change wins over the timed exit.
    CB_ChangeTimeClick(this);
    CB_CloseClick(this);

    // 12, 13: both timers stop; the countdown starts from the full value.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    // A timed change that waited for the screen goes with the timer.
    Timer3.setEnabled(false);
    quiet_ = pictures::QuietChange(N_Quiet.checked);
    SecLeft = RxSpin_Sec.value();

    // A countdown stopped here and not armed again (CB_Close unchecked, a later
    // step failing, no timer to give) shows the idle look: no tick will come.
    try {
        // 14: preview, change at start and the periodic change need an existing
        // file; with the pictures of the sub-folders, a folder (whose own list
        // may be empty). The periodic change starts whatever the preview and
        // the change at start give: a failing tick does not stop it, nor may a
        // failing start. The change at start passes over what it cannot show,
        // and with the sub-folders it waits for their tree.
        if (FLBox.selectedFileExists() || N_Subfolders.checked) {
            std::exception_ptr failure;
            try {
                FLBoxChange(this);
                if (CB_Change.checked()) perform(Command::Next, std::string(), true);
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
    if (keysFailure) throw std::runtime_error(*keysFailure);
}

void TForm1::FormClose(ui::Component*, ui::CloseAction&) {
    Pan_SaveClick(this);
}

// Esc closes; Enter in the file list puts the selected picture on the desktop.
void TForm1::FormKeyDown(ui::Component*, WORD key) {
    if (key == VK_ESCAPE) close();
    if (key == VK_RETURN && FLBox.focused()) Pan_ChangClick(this);
}

void TForm1::Pan_AplyClick(ui::Component*) {
    Pan_SaveClick(this);
    FormCreate(this);
}

void TForm1::Pan_CloseClick(ui::Component*) { perform(Command::Exit); }

}  // namespace app
