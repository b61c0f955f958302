/*
 * Adds a final period when the last byte sorts above '.'; an empty message stays empty.
 */
#include "app/core/error_text.h"

namespace app {

std::string errorMessageText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

}  // namespace app
