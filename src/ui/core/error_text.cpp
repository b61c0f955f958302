/*
 * Completes an error message with a period unless its last byte is '.' or below.
 */
#include "ui/core/error_text.h"

namespace ui {

std::string errorMessageText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

}  // namespace ui
