// "Горячие клавиши": global keys for the next and the previous picture,
// registered for the application window while the item is checked (off until
// the user asks), and released when it is unchecked and at the end.
#include "app/main_form.h"

#include "app/core/hot_keys.h"
#include "ui/application.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

void TForm1::N_KeysClick(ui::Component*) {
    N_Keys.checked = !N_Keys.checked;
    KeysStored = true;
    registerKeys();
}

void TForm1::FormHotKey(ui::Component*, int id) {
    if (id == kNextKeyId) perform(Command::Next);
    // With nothing to go back to the key does nothing, as the tray item is unavailable then.
    if (id == kPreviousKeyId && changer.canGoBack()) perform(Command::Previous);
}

void TForm1::registerKeys() {
    registeredKeys_.clear();
    if (!N_Keys.checked) return;
    const HWND window = ui::application().ownerWindow();
    std::string problems;
    const auto add = [&problems](const std::string& problem) {
        problems += (problems.empty() ? "" : "\r\n") + problem;
    };
    for (const auto& [id, text] : {std::pair<int, const std::string&>{kNextKeyId, NextKeyText},
                                   std::pair<int, const std::string&>{kPreviousKeyId, PreviousKeyText}}) {
        const std::optional<HotKey> key = parseHotKey(text);
        if (!key) {
            add("\"" + text + "\" - такого сочетания клавиш нет");
            continue;
        }
        platform::RegisteredHotKey registered(window, id, key->modifiers | kModNoRepeat, key->key);
        if (!registered.registered()) {
            add("Сочетание клавиш " + text + " занято другой программой");
            continue;
        }
        registeredKeys_.push_back(std::move(registered));
    }
    if (!problems.empty()) throw std::runtime_error(problems);
}

}  // namespace app
