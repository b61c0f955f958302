#include "ui/busy.h"

#include "platform/services.h"

namespace ui {

BusyWork::BusyWork() : start_(platform::services().tickCount()) {}

BusyWork::~BusyWork() {
    if (waiting_) SetCursor(previousCursor_);
}

void BusyWork::tick() {
    const std::uint64_t now = platform::services().tickCount();
    if (now - start_ < kQuietMilliseconds) return;
    if (!waiting_) {
        previousCursor_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        waiting_ = true;
    } else if (now - lastPaint_ < kPaintEveryMilliseconds) {
        return;
    }
    lastPaint_ = now;
    // A window that does not validate what it paints would be offered its
    // paint message again and again: a bounded number per tick.
    MSG msg;
    for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i) DispatchMessageW(&msg);
}

}  // namespace ui
