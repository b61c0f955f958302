#include "countdown/core/exit_message.h"

#include <cmath>
#include <cstdio>

namespace countdown {
namespace {

std::string shortestNumber(long double value) {
    char buffer[64];
    // The count is always whole; plain digits up to 18 of them. Anything else
    // (never shown by the program) gets at most 15 significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1e18L) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value));
    }
    return buffer;
}

}  // namespace

std::string exitMessage(long double seconds) {
    return "Программа будет закрыта через " + shortestNumber(seconds) + " секунд.";
}

}  // namespace countdown
