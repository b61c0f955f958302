#include "countdown/core/exit_message.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitMessage, ShowsTheCountAsPlainDigits) {
    struct Case {
        long double seconds;
        const char* shown;
    };
    // The design text, the field's bounds, the last count, a value typed out of
    // range, and counts where a float format would add ".0" or an exponent.
    const Case cases[] = {
        {500, "500"}, {5, "5"}, {900, "900"}, {1, "1"}, {0, "0"}, {-3, "-3"}, {999, "999"},
        {1000000, "1000000"}, {123456789012345678.0L, "123456789012345678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdown::exitMessage(c.seconds),
                  std::string("Программа будет закрыта через ") + c.shown + " секунд.");
    }
}

}  // namespace
