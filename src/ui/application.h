// The application object: title, the hidden window that carries the taskbar
// button, the forms it owns, the message loop and the application-wide error
// message.
//
// The taskbar button shows the application title (not a form's caption) and is
// there exactly while at least one of the forms is visible. A click on it
// activates the main form; its close command is the main form's close request;
// the main form's minimise box minimises to it, and restoring brings the forms back.
#pragma once

#include "platform/single_copy.h"
#include "ui/bound_window.h"
#include "ui/event.h"
#include "ui/form.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Application : public FormHost, public BoundWindow {
public:
    // The window class of the application window, the one window each running
    // copy of the program has from its start to its end.
    static constexpr const wchar_t* kWindowClass = platform::kApplicationWindowClass;

    // iconResource: the executable's icon resource of the taskbar button (0: none).
    explicit Application(int iconResource = 0);
    ~Application() override;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    void setMainForm(Form& form) { mainForm_ = &form; }

    // The show-at-start switch: on by default, read once when run() starts.
    bool showMainForm() const { return showMainForm_; }
    void setShowMainForm(bool show) { showMainForm_ = show; }

    // Shows the main form if the switch is on, then handles messages until
    // terminate(). Returns the exit code.
    int run();
    // Handles the messages waiting in the queue and returns.
    void processMessages();
    // One message: the tab key moves between a form's controls, Alt + a letter
    // presses an access key; everything else
    // is translated and dispatched.
    void handleMessage(MSG& msg);
    bool terminated() const { return terminated_; }

    // A later copy of the program asks this one to show itself with message
    // (registered by name: see platform/single_copy.h). Once there is a main
    // form, onWake runs as an event and the answer is answer; before, 0.
    void setWakeMessage(UINT message, LRESULT answer, std::function<void()> onWake);
    // A later copy sends a command (WM_COPYDATA tagged with the wake message,
    // UTF-16 text). Once there is a main form, onCommand runs with its text
    // (UTF-8) and the answer is the wake answer; when it raises, the answer
    // is failedAnswer, and the error is shown as any other once the sender
    // has its answer. Before the main form is there: 0.
    void setCommandHandler(LRESULT failedAnswer, std::function<void(const std::string& text)> onCommand);
    // A global key registered for the application window was pressed
    // (WM_HOTKEY): onHotKey runs as an event with the key's id.
    void setHotKeyHandler(std::function<void(int id)> onHotKey) { onHotKey_ = std::move(onHotKey); }

    bool minimized() const { return minimized_; }
    void restore();
    bool taskbarButtonShown() const { return IsWindowVisible(handle()) != FALSE; }
    // Shows or hides the taskbar button as the forms' visibility says.
    void updateTaskbarButton();

    // The application-wide error message: a modal box owned by the application
    // window, the text with the period rule, the title as caption, the stop
    // icon and OK. The forms take no input while it is open.
    void showError(const std::string& message);

    // FormHost
    HWND ownerWindow() const override { return handle(); }
    HICON formIcon(bool small) const override { return small ? smallIcon_ : bigIcon_; }
    void formCreated(Form& form) override;
    void formDestroyed(Form& form) override;
    void formVisibilityChanged(Form& form) override;
    bool isMainForm(const Form& form) const override { return &form == mainForm_; }
    void terminate() override;
    void minimize() override;

private:
    // Alt + a letter: the form of the window it was typed in clicks the control it belongs to.
    bool pressAccessKey(const MSG& msg);
    LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void activateMainForm();
    LRESULT commandReceived(const COPYDATASTRUCT& data);

    // Shared icons of the executable: the system keeps them as long as the program runs.
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::string title_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
    UINT wakeMessage_ = 0;
    LRESULT wakeAnswer_ = 0;
    std::function<void()> onWake_;
    LRESULT commandFailedAnswer_ = 0;
    std::function<void(const std::string&)> onCommand_;
    std::vector<std::string> commandErrors_;
    std::function<void(int)> onHotKey_;
    bool showMainForm_ = true;
    bool terminated_ = false;
    bool minimized_ = false;
    ErrorHandler previousErrorHandler_;
    FormHost* previousHost_ = nullptr;
    Application* previousApplication_ = nullptr;
};

// The application object of the program.
Application& application();

}  // namespace ui
