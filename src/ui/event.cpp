#include "ui/event.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

ErrorHandler& errorHandler() {
    static ErrorHandler handler;
    return handler;
}

}  // namespace

const char* const kUnknownErrorText = "Unknown error";

ErrorHandler setErrorHandler(ErrorHandler handler) {
    return std::exchange(errorHandler(), std::move(handler));
}

void reportError(const std::string& message) noexcept {
    try {
        if (errorHandler()) {
            errorHandler()(message);
            return;
        }
        // No application yet: still never lose the message.
        OutputDebugStringA(message.c_str());
    } catch (...) {
        // The handler itself failed; there is nowhere left to report to.
    }
}

std::optional<std::string> catchEvent(const std::function<void()>& event) noexcept {
    try {
        try {
            if (event) event();
            return std::nullopt;
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return kUnknownErrorText;
        }
    } catch (...) {
        // No memory left to copy the text; this one fits a string's own buffer.
        return std::string("Out of memory");
    }
}

void runEvent(const std::function<void()>& event) noexcept {
    if (std::optional<std::string> failure = catchEvent(event)) reportError(*failure);
}

}  // namespace ui
