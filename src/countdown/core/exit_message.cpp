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

const char* secondsWord(long double seconds) {
    const long double count = std::fabs(seconds);
    if (count != std::floor(count)) return "секунды";
    const long double lastTwo = std::fmod(count, 100.0L);
    const long double last = std::fmod(count, 10.0L);
    if (lastTwo >= 11 && lastTwo <= 14) return "секунд";
    if (last == 1) return "секунду";
    if (last >= 2 && last <= 4) return "секунды";
    return "секунд";
}

std::string exitMessage(long double seconds) {
    return "Программа будет закрыта через " + shortestNumber(seconds) + " " + secondsWord(seconds) + ".";
}

}  // namespace countdown
