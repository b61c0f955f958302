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
        {500, "500 секунд"}, {5, "5 секунд"}, {900, "900 секунд"}, {1, "1 секунду"}, {0, "0 секунд"},
        {-3, "-3 секунды"}, {999, "999 секунд"}, {1000000, "1000000 секунд"},
        {123456789012345678.0L, "123456789012345678 секунд"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdown::exitMessage(c.seconds),
                  std::string("Программа будет закрыта через ") + c.shown + ".");
    }
}

TEST(ExitMessage, TheWordAgreesWithTheCount) {
    struct Case {
        long double seconds;
        const char* word;
    };
    // One, few and many, with the teens that end in 1..4 but take "many", in
    // every decade the countdown shows and past a hundred.
    const Case cases[] = {
        {1, "секунду"},   {2, "секунды"},   {4, "секунды"},   {5, "секунд"},    {10, "секунд"},
        {11, "секунд"},   {12, "секунд"},   {14, "секунд"},   {15, "секунд"},   {20, "секунд"},
        {21, "секунду"},  {22, "секунды"},  {24, "секунды"},  {25, "секунд"},   {60, "секунд"},
        {101, "секунду"}, {111, "секунд"},  {112, "секунд"},  {122, "секунды"}, {-1, "секунду"},
        {0.5L, "секунды"},
    };
    for (const Case& c : cases) EXPECT_STREQ(countdown::secondsWord(c.seconds), c.word) << static_cast<double>(c.seconds);
}

}  // namespace
