#include "ui/message_window.h"

#include <map>
#include <utility>

namespace ui {

class MessageSlot::Window final : public BoundWindow, public std::enable_shared_from_this<Window> {
public:
    Window() {
        registerClass(kClass, 0, nullptr);
        createBound(0, kClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }

    // The thread's window, made when it has none.
    static std::shared_ptr<Window> ofThread() {
        thread_local std::weak_ptr<Window> current;
        std::shared_ptr<Window> window = current.lock();
        if (!window) {
            window = std::make_shared<Window>();
            current = window;
        }
        return window;
    }

    UINT_PTR add(MessageSlot& slot) {
        // Ids are never given twice, so a message left for a slot that is gone
        // never reaches a later one.
        const UINT_PTR id = ++lastId_;
        slots_[id] = &slot;
        return id;
    }
    void remove(UINT_PTR id) { slots_.erase(id); }

private:
    static constexpr wchar_t kClass[] = L"MurvaneMessages";

    LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override {
        const auto slot = slots_.find(wParam);
        if (slot == slots_.end()) {
            // Ours but for a slot that is gone: dropped.
            if (msg == WM_TIMER || (msg >= WM_APP && msg < 0xC000)) return 0;
            return defaultProc(msg, wParam, lParam);
        }
        // The handler may end its slot, even the last one, and so this window:
        // both last until it returns.
        const std::shared_ptr<Window> keep = shared_from_this();
        const Handler handler = slot->second->handler_;
        return handler(msg, wParam, lParam);
    }

    std::map<UINT_PTR, MessageSlot*> slots_;
    UINT_PTR lastId_ = 0;
};

MessageSlot::MessageSlot(Handler handler) : handler_(std::move(handler)), shared_(Window::ofThread()) {
    window_ = shared_->handle();
    id_ = shared_->add(*this);
}

MessageSlot::~MessageSlot() { shared_->remove(id_); }

}  // namespace ui
