/*
 * A non-null window_ marks a key the system registered, and only such a key is unregistered, on
 * destruction or when another key is move-assigned over it.
 */
#include "platform/hot_key.h"

#include "platform/services.h"

namespace platform {

RegisteredHotKey::RegisteredHotKey(HWND window, int id, UINT modifiers, UINT key) : id_(id) {
    if (services().registerHotKey(window, id, modifiers, key)) window_ = window;
}

RegisteredHotKey::~RegisteredHotKey() {
    if (window_) services().unregisterHotKey(window_, id_);
}

RegisteredHotKey& RegisteredHotKey::operator=(RegisteredHotKey&& other) noexcept {
    // Self-assignment is skipped; otherwise the key would be unregistered while still held.
    if (this != &other) {
        if (window_) services().unregisterHotKey(window_, id_);
        window_ = std::exchange(other.window_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

}  // namespace platform
