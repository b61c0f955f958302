// The tray hint while the sub-folders are read and once they are: the count's
// Russian plural, its groups of digits, and the cut that keeps the state whole.
#include "app/core/tree_hint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kNbsp = "\xC2\xA0";

TEST(TreeHint, CountsPicturesInRussian) {
    struct Case {
        std::size_t count;
        std::string text;
    };
    const Case cases[] = {
        {0, "0 картинок"},         {1, "1 картинка"},         {2, "2 картинки"},
        {4, "4 картинки"},         {5, "5 картинок"},         {11, "11 картинок"},
        {12, "12 картинок"},       {14, "14 картинок"},       {21, "21 картинка"},
        {22, "22 картинки"},       {111, "111 картинок"},     {1001, "1001 картинка"},
        {12345, std::string("12") + kNbsp + "345 картинок"},
        {100000, std::string("100") + kNbsp + "000 картинок"},
        {1234567, std::string("1") + kNbsp + "234" + kNbsp + "567 картинок"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::picturesCountText(c.count), c.text) << c.count;
}

TEST(TreeHint, TheStateFollowsTheBaseAndStaysWholeWithinTheLimit) {
    const std::string title = "Murvane  ver 1.1";
    EXPECT_EQ(app::treeHint(title, true, 0, 63), title + " — читаю вложенные папки");
    EXPECT_EQ(app::treeHint(title, false, 3, 63), title + " — 3 картинки");
    EXPECT_EQ(app::treeHint(title, true, 7, 63), title + " — читаю вложенные папки") << "no count while reading";

    // A caption with a long file name: cut, so that the tooltip's 63 characters show the state.
    const std::string base = title + "  -  очень длинное имя картинки из отпуска.jpg";
    const std::string hint = app::treeHint(base, true, 0, 63);
    EXPECT_EQ(hint, "Murvane  ver 1.1  -  очень длинное имя… — читаю вложенные папки");
    // Exactly at the limit nothing is cut: 50 characters and the state's 13.
    const std::string fits(50, 'x');
    EXPECT_EQ(app::treeHint(fits, false, 1, 63), fits + " — 1 картинка");
    EXPECT_EQ(app::treeHint(fits + "y", false, 1, 63), std::string(49, 'x') + "… — 1 картинка");
}

}  // namespace
