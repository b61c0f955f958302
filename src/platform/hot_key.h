// A global key registered for a window: released when its owner goes.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

class RegisteredHotKey {
public:
    RegisteredHotKey() = default;
    // Registers the key (through the services); registered() tells whether the system took it.
    RegisteredHotKey(HWND window, int id, UINT modifiers, UINT key);
    ~RegisteredHotKey();
    RegisteredHotKey(RegisteredHotKey&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
    RegisteredHotKey& operator=(RegisteredHotKey&& other) noexcept;
    RegisteredHotKey(const RegisteredHotKey&) = delete;
    RegisteredHotKey& operator=(const RegisteredHotKey&) = delete;

    bool registered() const { return window_ != nullptr; }

private:
    HWND window_ = nullptr;
    int id_ = 0;
};

}  // namespace platform
