/*
 * Tests settings integer text. parseInteger accepts leading spaces, then a signed decimal or an
 * unsigned hexadecimal written with $ or 0x, and fits the result into a signed 32-bit value.
 * integerOr and strictInteger build on it: one returns a fallback and the other throws
 * runtime_error. integerText writes a value back as shortest decimal.
 */
#include "settings/core/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// A null value means the text must be rejected.
struct Case {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(SettingsIntegerText, ReadsTheStoredForms) {
    // Hexadecimal reads as 32 unsigned bits taken as signed, so $FFFFFFFF is -1 while $100000000
    // is out of range. Decimal must lie between INT32_MIN and INT32_MAX, and 0x is only a prefix,
    // never a number by itself.
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"-1", -1},
        {"+7", 7},
        {"  42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"0x1", 1},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {" 0x10", 16},              // blanks, then hexadecimal
        {"  0X1f", 31},
        {"  $10", 16},
        {" 0x", std::nullopt},
        {"0x 1", std::nullopt},
        {"0x$1", std::nullopt},
        {"-0x1", std::nullopt},
        {"0x", std::nullopt},       // too short to stand for "$"
        {"$", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"20.5", std::nullopt},
        {"20 minutes", std::nullopt},
        {"12 ", std::nullopt},      // nothing may follow, not even a blank
        {"true", std::nullopt},
        {"yes", std::nullopt},
        {"abc", std::nullopt},
        {"-$10", std::nullopt},     // hexadecimal takes no sign
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"\t5", std::nullopt},      // only blanks lead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings::parseInteger(c.text), c.value);
    }
}

TEST(SettingsIntegerText, FallbackAndStrictReading) {
    // The fallback replaces any text parseInteger rejects, the empty string included.
    EXPECT_EQ(settings::integerOr("abc", -1), -1);
    EXPECT_EQ(settings::integerOr("", 0), 0);
    EXPECT_EQ(settings::integerOr("2", 0), 2);

    EXPECT_EQ(settings::strictInteger("1000"), 1000);
    try {
        settings::strictInteger("abc");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message quotes the text exactly as given, even when it is empty.
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    try {
        settings::strictInteger("");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

TEST(SettingsIntegerText, WritesShortestDecimal) {
    // Output has no sign for positives, no padding and no hexadecimal.
    EXPECT_EQ(settings::integerText(20), "20");
    EXPECT_EQ(settings::integerText(-1), "-1");
    EXPECT_EQ(settings::integerText(0), "0");
}

}  // namespace
