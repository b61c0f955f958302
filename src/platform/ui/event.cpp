#include "platform/ui/event.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

ErrorHandler& errorHandler() {
    static ErrorHandler handler;
    return handler;
}

void report(const std::string& message) noexcept {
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

}  // namespace

const char* const kUnknownErrorText = "Unknown error";

ErrorHandler setErrorHandler(ErrorHandler handler) {
    return std::exchange(errorHandler(), std::move(handler));
}

void runEvent(const std::function<void()>& event) noexcept {
    try {
        if (event) event();
    } catch (const std::bad_alloc&) {
        report("Out of memory");
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report(kUnknownErrorText);
    }
}

}  // namespace ui
