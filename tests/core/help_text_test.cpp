#include "help/core/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Characters, not bytes: the text is UTF-8 Cyrillic.
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(HelpText, FitsTheWindowAndKeepsItsShape) {
    const std::size_t n = help::kHelpLines.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(characters(help::kHelpLines[i]), help::kHelpLineWidth) << help::kHelpLines[i];
    }
    // Five blank lines above the text and two below it.
    ASSERT_GT(n, 7u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_STREQ(help::kHelpLines[i], "");
    EXPECT_STRNE(help::kHelpLines[5], "");
    EXPECT_STRNE(help::kHelpLines[n - 3], "");
    EXPECT_STREQ(help::kHelpLines[n - 2], "");
    EXPECT_STREQ(help::kHelpLines[n - 1], "");
}

TEST(HelpText, ExplainsEveryOptionInOrder) {
    const char* names[] = {
        "\"Автозагрузка программы\" - ",
        "\"Сменить картинку при запуске\" - ",
        "\"Менять каждые ... минут\" - ",
        "\"Случайная картинка\" - ",
        "\"Скрыть программу\" - ",
        "\"Выход через ... секунд\" - ",
        "\"Поместить картинку на Рабочий стол\" - ",
        "\"Сохранить настройки\" - ",
        "\"Применить настройки\" - ",
        "\"Скрыть\" - ",
    };
    std::size_t line = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string paragraph = std::string("     ") + name;
        while (line < help::kHelpLines.size() &&
               std::string(help::kHelpLines[line]).rfind(paragraph, 0) != 0) {
            ++line;
        }
        ASSERT_LT(line, help::kHelpLines.size()) << "missing or out of order";
        EXPECT_STREQ(help::kHelpLines[line - 1], "") << "a paragraph follows an empty line";
        ++line;
    }
    // The closing block: two empty lines, the rule, then the disclaimer.
    auto rule = std::string("     - - - ");
    std::size_t at = 0;
    while (at < help::kHelpLines.size() && help::kHelpLines[at] != rule) ++at;
    ASSERT_LT(at, help::kHelpLines.size());
    EXPECT_GT(at, line);
    EXPECT_STREQ(help::kHelpLines[at - 1], "");
    EXPECT_STREQ(help::kHelpLines[at - 2], "");
}

TEST(HelpText, SaysWhatTheProgramDoesNow) {
    std::string text;
    for (const char* line : help::kHelpLines) text += std::string(line) + " ";
    // Every format the picture list takes, the options of the tray menu, the
    // box's own caption, the keys and the commands; no "Web" tab that
    // today's display settings lack.
    for (const char* named : {"JPG", "BMP", "PNG", "GIF", "WebP", "TIFF", "JPEG XR", "HEIC",
                              "\"Разные картинки на мониторах\"", "\"Менять каждые ... минут\"",
                              "\"Предыдущая картинка\"", "\"Горячие клавиши\"", "\"Картинки из вложенных папок\"",
                              "\"Не менять во время игр и презентаций\"", "\"Расположение\"",
                              "\"Как задано в Windows\"", "/next", "/set"})
        EXPECT_NE(text.find(named), std::string::npos) << named;
    for (const char* gone : {"\"Веб\"", "веб-страниц", "Менять через"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
}

}  // namespace

// Filled anew for another width: paragraphs keep their indents and their
// order, empty lines stay, and no line but one of a single long word is wider
// than the room.
TEST(HelpText, ParagraphsAreFilledAnewToTheRoom) {
    const auto chars = [](const std::string& line) { return static_cast<int>(line.size()); };
    const std::vector<std::string> lines = {"", "     one two three", " four five", "", "     - six",
                                            "     seven extraordinarily"};
    EXPECT_EQ(help::fillParagraphs(lines, chars, 14),
              (std::vector<std::string>{"", "     one two", " three four", " five", "", "     - six", "     seven",
                                        " extraordinarily"}));
    EXPECT_EQ(help::fillParagraphs(lines, chars, 40),
              (std::vector<std::string>{"", "     one two three four five", "", "     - six",
                                        "     seven extraordinarily"}));
}
