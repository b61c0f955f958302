// The command table of the main window: every trigger (the panels, the tray
// menu, the timer, the change at start, a key, a command from another start)
// ends in perform(), which hands the command to the changer or the window.
#include "app/main_form.h"

#include "help/help_form.h"
#include "ui/application.h"

#include <string>
#include <vector>

namespace app {

void TForm1::perform(Command command, const std::string& file, bool unattended) {
    // The tree of sub-folders is still being read: the change happens once it
    // is (app/pictures_subfolders.cpp); the window does not wait for it.
    if (N_Subfolders.checked && !changer.tree() && choosesPicture(command)) {
        waitingForTree_.push_back({command, file, unattended});
        return;
    }
    // The switches as the window shows them now.
    changer.choice = {CB_Random.checked(), N_Monitors.checked, unattended, placement()};
    changer.window = handle();
    const std::size_t passed = changer.passedOver.size();
    struct TellPassedOver {
        TForm1& form;
        std::size_t before;
        ~TellPassedOver() {
            if (form.changer.passedOver.size() != before) form.tellPassedOver();
        }
    } tell{*this, passed};
    if (changer.run(command, file)) {
        // The user's change serves a timed one that waited for the screen.
        quiet_.userChanged();
        Timer3.setEnabled(false);
    } else {
        if (command == Command::Exit) {
            close();
            return;
        }
        // Show: as "Восстановить", shown even when hidden, and in front; the
        // help window comes back with it where "Скрыть" hid it.
        ui::Application& app = ui::application();
        if (app.minimized()) app.restore();
        if (helpHiddenWithWindow_ && help::Form2) help::Form2->show();
        helpHiddenWithWindow_ = false;
        show();
        bringToFront();
    }
    updateTrayItems();
}

void TForm1::listShown() {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(FLBox.count()));
    for (int i = 0; i < FLBox.count(); ++i) names.push_back(FLBox.item(i));
    changer.setList({FLBox.folder(), std::move(names)}, FLBox.itemIndex());
    // Another folder: its tree is read (app/pictures_subfolders.cpp).
    if (N_Subfolders.checked) readTree(false);
}

void TForm1::followChanger() {
    // Selecting by program raises no list event: the preview is refreshed here.
    FLBox.setItemIndex(changer.selection());
    FLBoxChange(this);
}

void TForm1::updateTrayItems() {
    N_Previous.enabled = changer.canGoBack();
    N_Folder.enabled = !changer.currentPicture().empty();
    N_Never.enabled = N_Folder.enabled;
    N_Restore.visible = !changer.exclusions.empty();
    N_Restore.caption = changer.exclusions.restoreCaption();
    // "Расширение" only where there are monitors to span, or while it is the choice.
    ui::MenuItem& span = placementItem(pictures::Placement::Span);
    span.visible = N_Monitors.visible || span.checked;
}

}  // namespace app
