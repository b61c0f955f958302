/*
 * Timers on a hidden message-only window made for each Timer. Its user data points back to the
 * object, so windowProc can route WM_TIMER to tick(). The timer itself is set and killed through
 * platform::services() under timerId(). enabled_ and interval_ say what is wanted, running_ says
 * whether a timer is set, and update() brings the two into line.
 */
#include "platform/ui/timer.h"

#include "platform/services.h"

#include <stdexcept>

namespace ui {
namespace {

constexpr wchar_t kTimerClass[] = L"MurvaneTimer";

}  // namespace

// enabled_ starts false, so setEnabled(true) passes its equality check and starts the timer.
Timer::Timer(UINT interval, bool enabled) : interval_(interval), enabled_(false) {
    WNDCLASSEXW wc{};
    // The class is registered once for the module and reused by later timers.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kTimerClass, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kTimerClass;
        RegisterClassExW(&wc);
    }
    hwnd_ = CreateWindowExW(0, kTimerClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (enabled) setEnabled(true);
}

// The user data is cleared before the window goes, so a late WM_TIMER finds no object.
Timer::~Timer() {
    if (running_) platform::services().killTimer(hwnd_, timerId());
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void Timer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void Timer::setInterval(UINT milliseconds) {
    if (interval_ == milliseconds) return;
    interval_ = milliseconds;
    update();
}

// Always kills first, so a new interval starts counting afresh and an interval of 0 just stops. If
// setting fails, it throws with running_ left false.
void Timer::update() {
    if (running_) {
        platform::services().killTimer(hwnd_, timerId());
        running_ = false;
    }
    if (enabled_ && interval_ > 0) {
        if (!platform::services().setTimer(hwnd_, timerId(), interval_))
            throw std::runtime_error("Not enough timers available");
        running_ = true;
    }
}

void Timer::tick() {
    if (onTimer) onTimer(this);
}

// Only this timer's id with a live object reaches tick(), through runEvent; everything else gets
// default handling.
LRESULT CALLBACK Timer::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == timerId()) {
        if (auto* self = reinterpret_cast<Timer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            runEvent([self] { self->tick(); });
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui
