// Events of the window toolkit and the one dispatcher that runs them.
//
// Every event a control raises from a window procedure, a timer or a menu runs
// through runEvent(): whatever it throws is caught there and its text handed to
// the error handler the application installed. Nothing thrown ever reaches
// Windows code. Programmatic setters (setChecked, setValue, ...) call their
// events directly, so an exception goes back to the caller, whose own event is
// being dispatched by runEvent() further up.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace ui {

// Base of everything that can be the sender of an event: controls, forms,
// timers, menu items.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
};

enum class MouseButton { Left, Right, Middle };

// What the form does after its close handler ran.
enum class CloseAction { None, Hide, Free, Minimize };

using NotifyEvent = std::function<void(Component* sender)>;
// keys: the MK_* flags of the mouse message; x, y: client coordinates.
using MouseEvent = std::function<void(Component* sender, MouseButton button, UINT keys, int x, int y)>;
using KeyEvent = std::function<void(Component* sender, WORD key)>;
using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;

using ErrorHandler = std::function<void(const std::string& message)>;

// Installs the handler that shows the text of an error caught by runEvent().
// Returns the handler that was installed before.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Runs one event. std::exception gives its what(), std::bad_alloc "Out of
// memory", anything else a generic text; the text goes to the error handler.
void runEvent(const std::function<void()>& event) noexcept;

// Runs one event as runEvent() does, but gives the text of what it throws back
// to the caller instead of reporting it; nothing when the event succeeded.
std::optional<std::string> catchEvent(const std::function<void()>& event) noexcept;

// Hands a text to the error handler, as runEvent() does with what it caught.
void reportError(const std::string& message) noexcept;

// The text runEvent() reports for an exception that is no std::exception.
extern const char* const kUnknownErrorText;

}  // namespace ui
