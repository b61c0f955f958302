/*
 * Runs the program-wide application object around one zero-size owner window that carries the
 * taskbar button. The constructor makes that window and installs the object as the current
 * application, the form host and the error handler; the destructor puts the previous ones back.
 * run() and processMessages() pass each message through handleMessage(), which lets a form take
 * Tab and Alt-letter keys before the rest are translated and dispatched. Forms report their
 * creation, destruction and visibility through the FormHost calls, which keep forms_ and the
 * taskbar button in step. dispatch() answers the window's own messages: requests from a later
 * copy, hot keys, activation, close, and minimise or restore.
 */
#include "ui/application.h"

#include "platform/services.h"
#include "platform/startup_marks.h"
#include "platform/text.h"
#include "ui/core/error_text.h"
#include "ui/private_messages.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

// The object installed last; the constructor saves the one before it, and the destructor brings
// that back only while this one is still current.
Application* current = nullptr;

// A shared icon (never destroyed) of a standard size.
HICON loadIcon(int resource, int size) {
    // Resource 0 gives null icons, so the class and the forms then have none.
    if (resource == 0) return nullptr;
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

Application& application() {
    if (!current) throw std::logic_error("No application object");
    return *current;
}

Application::Application(int iconResource)
    : bigIcon_(loadIcon(iconResource, GetSystemMetrics(SM_CXICON))),
      smallIcon_(loadIcon(iconResource, GetSystemMetrics(SM_CXSMICON))) {
    registerClass(kWindowClass, 0, IDC_ARROW, bigIcon_, smallIcon_);
    // A window of no size in the middle of the screen: it exists for the
    // taskbar button and as the owner of the forms.
    createBound(0, kWindowClass, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr);
    setClassIcons(handle(), bigIcon_, smallIcon_);

    // The previous application, host and handler are kept so that the destructor can restore each
    // of them.
    previousApplication_ = current;
    current = this;
    previousHost_ = formHost();
    setFormHost(this);
    previousErrorHandler_ = setErrorHandler([this](const std::string& message) { showError(message); });
}

Application::~Application() {
    // Undone in reverse order of the constructor, and the window is destroyed last.
    setErrorHandler(std::move(previousErrorHandler_));
    setFormHost(previousHost_);
    if (current == this) current = previousApplication_;
    destroyWindow();
}

void Application::setTitle(const std::string& title) {
    title_ = title;
    SetWindowTextW(handle(), platform::widen(title).c_str());
}

int Application::run() {
    if (showMainForm_ && mainForm_) mainForm_->show();
    platform::startupMark("shown");
    int exitCode = 0;
    MSG msg;
    while (!terminated_) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT, whose wParam carries the code given to
        // PostQuitMessage, and -1 on failure, which gives exit code 1.
        if (got == 0 || got == -1) {
            exitCode = got == 0 ? static_cast<int>(msg.wParam) : 1;
            terminated_ = true;
            break;
        }
        handleMessage(msg);
    }
    return exitCode;
}

void Application::processMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The WM_QUIT is taken off the queue here, so run() ends on terminated_ rather than on
        // seeing it again.
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        handleMessage(msg);
    }
}

void Application::handleMessage(MSG& msg) {
    // GetKeyState is negative while a key is down, so this is plain Tab or Shift+Tab, and Shift
    // moves backwards; a form with no tab order leaves the key to its control.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        Form* form = Form::fromWindow(msg.hwnd);
        if (form && !form->tabOrder().empty()) {
            form->selectNext(GetKeyState(VK_SHIFT) >= 0);
            return;
        }
    }
    if (msg.message == WM_SYSCHAR && pressAccessKey(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// Alt + a letter: the character typed, or where that is no access key, the
// Latin letter of the key, so that a Latin access key works in any layout.
bool Application::pressAccessKey(const MSG& msg) {
    Form* form = Form::fromWindow(msg.hwnd);
    if (!form) return false;
    const auto typed = static_cast<wchar_t>(msg.wParam);
    if (form->pressAccessKey(typed)) return true;
    // Bits 16 to 23 of lParam hold the scan code; the virtual key of a letter key is its capital
    // Latin letter in every layout, so Alt with a Cyrillic letter still reaches the Latin access
    // key on the same key.
    const UINT key = MapVirtualKeyW((static_cast<UINT>(msg.lParam) >> 16) & 0xFF, MAPVK_VSC_TO_VK);
    return key >= 'A' && key <= 'Z' && form->pressAccessKey(static_cast<wchar_t>(key));
}

void Application::terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void Application::updateTaskbarButton() {
    bool anyVisible = std::any_of(forms_.begin(), forms_.end(), [](Form* f) { return f->visible(); });
    if (anyVisible) {
        // SW_SHOWNA shows the button without taking activation from a form.
        if (!IsWindowVisible(handle())) ShowWindow(handle(), SW_SHOWNA);
    } else if (IsWindowVisible(handle())) {
        ShowWindow(handle(), SW_HIDE);
    }
}

void Application::minimize() {
    if (minimized_) return;
    minimized_ = true;
    // The owned forms are hidden first, and restore() shows them again only after the window
    // itself is restored.
    ShowOwnedPopups(handle(), FALSE);
    ShowWindow(handle(), SW_MINIMIZE);
}

void Application::restore() {
    if (!minimized_) return;
    minimized_ = false;
    ShowWindow(handle(), SW_RESTORE);
    ShowOwnedPopups(handle(), TRUE);
    activateMainForm();
}

void Application::activateMainForm() {
    if (minimized_) return;
    // GetLastActivePopup returns the window itself when none of its popups was active; then, or
    // when that popup is hidden or disabled, the visible main form is chosen, or nothing.
    HWND target = GetLastActivePopup(handle());
    if (target == handle() || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = mainForm_ && mainForm_->visible() ? mainForm_->handle() : nullptr;
    if (target) SetForegroundWindow(target);
}

void Application::showError(const std::string& message) {
    std::vector<HWND> disabled;
    for (Form* form : forms_) {
        // Only forms enabled now are disabled and re-enabled later, so a form that was already
        // disabled stays that way; IsWindow skips any form destroyed while the box was open.
        if (form->handle() && IsWindowEnabled(form->handle())) {
            EnableWindow(form->handle(), FALSE);
            disabled.push_back(form->handle());
        }
    }
    platform::services().messageBox(handle(), errorMessageText(message), title_, MB_ICONERROR | MB_OK);
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
}

void Application::formCreated(Form& form) { forms_.push_back(&form); }

void Application::formDestroyed(Form& form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
    if (mainForm_ == &form) mainForm_ = nullptr;
    updateTaskbarButton();
}

void Application::formVisibilityChanged(Form&) { updateTaskbarButton(); }

void Application::setWakeMessage(UINT message, LRESULT answer, std::function<void()> onWake) {
    wakeMessage_ = message;
    wakeAnswer_ = answer;
    onWake_ = std::move(onWake);
}

void Application::setCommandHandler(LRESULT failedAnswer, std::function<void(const std::string& text)> onCommand) {
    commandFailedAnswer_ = failedAnswer;
    onCommand_ = std::move(onCommand);
}

LRESULT Application::commandReceived(const COPYDATASTRUCT& data) {
    // Commands are tagged with the wake message number, so with no wake message, handler or main
    // form the answer is 0.
    if (wakeMessage_ == 0 || data.dwData != wakeMessage_ || !onCommand_ || !mainForm_) return 0;
    // The text as sent, up to its terminating null (or the end of the data).
    const auto* chars = static_cast<const wchar_t*>(data.lpData);
    std::size_t length = chars ? data.cbData / sizeof(wchar_t) : 0;
    // Example: 12 bytes give 6 characters; a null at index 3 sets the length to 3 and ends the
    // loop. An odd byte count drops the last byte.
    for (std::size_t i = 0; i < length; ++i)
        if (chars[i] == L'\0') length = i;
    const std::string text = platform::narrow(std::wstring(chars ? chars : L"", length));
    // A failure is queued and shown only from a posted message, so the sender, which is waiting
    // for this answer, gets it before the modal box opens.
    std::optional<std::string> failure = catchEvent([&] { onCommand_(text); });
    if (!failure) return wakeAnswer_;
    commandErrors_.push_back(std::move(*failure));
    PostMessageW(handle(), messages::kShowCommandErrors, 0, 0);
    return commandFailedAnswer_;
}

LRESULT Application::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Checked before the switch because a registered message number is no constant; 0 means no
    // wake message is set.
    if (msg == wakeMessage_ && wakeMessage_ != 0) {
        if (!mainForm_ || !onWake_) return 0;
        runEvent(onWake_);
        return wakeAnswer_;
    }
    switch (msg) {
    case WM_HOTKEY:
        if (onHotKey_) runEvent([this, wParam] { onHotKey_(static_cast<int>(wParam)); });
        return 0;
    case WM_COPYDATA:
        return lParam ? commandReceived(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    case messages::kShowCommandErrors:
        // Each error is removed before showError runs its modal box, during which more errors may
        // be queued; this same loop then shows them as well.
        while (!commandErrors_.empty()) {
            const std::string message = commandErrors_.front();
            commandErrors_.erase(commandErrors_.begin());
            showError(message);
        }
        return 0;
    case WM_ACTIVATE:
        // The taskbar button was clicked: the main form (or the window in
        // front of it, such as a message box) takes over.
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(handle(), messages::kActivateMainForm, 0, 0);
        return 0;
    case messages::kActivateMainForm:
        if (GetForegroundWindow() == handle()) activateMainForm();
        return 0;
    case WM_CLOSE:
        if (mainForm_) {
            // The main form may decline to close; with no main form, the loop simply ends.
            runEvent([this] { mainForm_->close(); });
        } else {
            terminate();
        }
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command value, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            minimize();
            return 0;
        case SC_RESTORE:
            restore();
            return 0;
        default:
            break;
        }
        break;
    case WM_SIZE:
        // A restore that did not arrive as SC_RESTORE still brings back the owned forms and clears
        // minimized_.
        if (wParam == SIZE_RESTORED && minimized_) restore();
        break;
    default:
        break;
    }
    return defaultProc(msg, wParam, lParam);
}

}  // namespace ui
