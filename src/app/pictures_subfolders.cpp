// "Картинки из вложенных папок": the changes take the pictures of the whole
// tree under the folder on show. The tree is read on a thread of its own and
// watched for changes; the window never waits for it. A change that needs it
// before it is read waits for the reading (see perform), and the tray hint
// tells of the reading and, once done, of how many pictures it found.
#include "app/main_form.h"

#include "app/core/tree_hint.h"
#include "platform/text.h"
#include "ui/event.h"

#include <utility>

namespace app {
namespace {

bool sameFolder(const std::string& a, const std::string& b) {
    return CompareStringOrdinal(platform::widen(a).c_str(), -1, platform::widen(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void TForm1::N_SubfoldersClick(ui::Component*) {
    N_Subfolders.checked = !N_Subfolders.checked;
    readTree(false);
}

void TForm1::readTree(bool again) {
    if (!N_Subfolders.checked) {
        if (!treeReader_ && !changer.tree() && waitingForTree_.empty()) return;
        treeWatch_.reset();
        treeReader_.reset();
        treeRoot_.clear();
        treeReading_ = false;
        changer.setTree(nullptr);
        showTreeHint();
        // What waited for the tree takes the folder's own pictures now.
        for (const WaitingCommand& waiting : std::exchange(waitingForTree_, {}))
            ui::runEvent([&] { perform(waiting.command, waiting.file, waiting.unattended); });
        return;
    }
    const std::string root = FLBox.folder();
    const bool newRoot = !treeReader_ || !sameFolder(root, treeRoot_);
    if (!newRoot && !again) return;
    if (newRoot) {
        treeWatch_.reset();
        treeRoot_ = root;
        treeBoundTold_ = false;
        changer.setTree(nullptr);
        // A reading of another folder may still be in the mailbox: treeRead passes it by.
        treeReader_ = std::make_unique<pictures::TreeReader>([this, root](pictures::TreeReader::Reading reading) {
            mailbox_.post([this, root, reading] { treeRead(root, reading); });
        });
        treeWatch_ = std::make_unique<platform::TreeWatch>(root, [this, root] {
            mailbox_.post([this, root] {
                if (treeReader_ && sameFolder(root, treeRoot_)) readTree(true);
            });
        });
    }
    treeReading_ = true;
    treeReader_->read(root);
    showTreeHint();
}

void TForm1::treeRead(const std::string& root, const pictures::TreeReader::Reading& reading) {
    if (!N_Subfolders.checked || !treeReader_ || !sameFolder(root, treeRoot_) || !reading) return;
    changer.setTree(reading);
    treeReading_ = false;
    showTreeHint();
    for (const WaitingCommand& waiting : std::exchange(waitingForTree_, {}))
        ui::runEvent([&] { perform(waiting.command, waiting.file, waiting.unattended); });
    // A bound cut the reading short: said once for the folder, and the
    // changes go on with what was found.
    if (!treeBoundTold_ && (reading->pictureBoundReached || reading->levelBoundReached)) {
        treeBoundTold_ = true;
        ui::reportError(pictures::treeBoundMessage(*reading));
    }
}

void TForm1::showTreeHint() {
    if (!N_Subfolders.checked || !treeReader_) {
        RxTray.setHint(hintBase_);
        return;
    }
    const pictures::TreeReading* tree = changer.tree();
    RxTray.setHint(treeHint(hintBase_, treeReading_ || !tree, tree ? tree->tree.size() : 0,
                            ui::TrayIcon::kTooltipLength));
}

void TForm1::tellPassedOver() {
    mailbox_.post([this] {
        // While the message is open (its box runs a message loop, so ticks go
        // on), later pictures passed over wait for it to close.
        if (passedOverOpen_) return;
        passedOverOpen_ = true;
        for (std::string text = changer.passedOver.untoldMessage(); !text.empty();
             text = changer.passedOver.untoldMessage())
            ui::reportError(text);
        passedOverOpen_ = false;
    });
}

}  // namespace app
