/*
 * Holds the help window's fixed lines and fills their paragraphs anew to a measured width.
 * fillParagraphs reads the lines in order. A line made only of blanks closes the paragraph being
 * gathered and is passed on unchanged. A line starting with five blanks starts a new paragraph,
 * and any other line adds its words to the current one. The local flush packs the gathered words
 * greedily into lines, using the caller's width function and room, so the result depends only on
 * those two and the input.
 */
#include "help/core/help_text.h"

namespace help {

// Broken into lines by hand: every line fits the help window's text width.
const std::array<const char*, kHelpLineCount> kHelpLines = {
    "",
    "",
    "",
    "",
    "",
    "     Программа Murvane меняет картинку (обои) Рабочего",
    " стола Windows:",
    "     - при каждом запуске программы;",
    "     - по таймеру, через заданное число минут;",
    "     - вручную: кнопкой или из меню значка в трее.",
    "",
    "     Картинку выбирают в списках диска, каталога и",
    " файлов; справа видна её уменьшенная копия, внизу -",
    " размер файла и картинки.",
    "",
    "     Программа работает с картинками в форматах JPG",
    " (JPEG), BMP, PNG, GIF и WebP, а также TIFF, JPEG XR",
    " и HEIC - их читают кодеки Windows (для HEIC нужно",
    " расширение \"HEIF Image Extensions\" из Microsoft",
    " Store). Фотография, снятая боком, показывается и",
    " ставится на Рабочий стол так, как её снимали.",
    "",
    "     Картинка Рабочего стола записывается в файл",
    " murvane.bmp, а настройки - в файл Murvane.ini рядом",
    " с программой, поэтому папка программы должна быть",
    " открыта для записи.",
    "",
    "     \"Автозагрузка программы\" - запускать программу",
    " при каждом запуске Windows.",
    "",
    "     \"Сменить картинку при запуске\" - менять картинку",
    " Рабочего стола при каждом запуске программы.",
    "",
    "     \"Менять каждые ... минут\" - менять картинку через",
    " заданное число минут.",
    "",
    "     \"Случайная картинка\" - брать случайную картинку из",
    " списка, иначе - следующую по порядку.",
    "",
    "     \"Скрыть программу\" - не показывать окно программы",
    " при её запуске: окно открывается из меню значка в",
    " трее.",
    "",
    "     \"Выход через ... секунд\" - закрыть программу через",
    " заданное число секунд.",
    "",
    "     \"Поместить картинку на Рабочий стол\" - сделать",
    " выбранную в списке картинку обоями Рабочего стола.",
    "",
    "     \"Сохранить настройки\" - записать настройки в файл.",
    "",
    "     \"Применить настройки\" - сохранить и применить",
    " настройки; то же, что перезапуск программы.",
    "",
    "     \"Скрыть\" - убрать окна программы с Рабочего стола",
    " и с панели задач; её значок всегда остаётся в трее",
    " рядом с часами, а пункт \"Восстановить\" его меню",
    " возвращает окна.",
    "",
    "     Несколько мониторов (Windows 8 и новее): пункт",
    " \"Разные картинки на мониторах\" меню значка в трее",
    " даёт каждому монитору свою картинку, а монитору,",
    " повёрнутому набок, по возможности - вертикальную.",
    " Кнопка \"Поместить картинку на Рабочий стол\" тогда",
    " меняет картинку только на мониторе, где открыто окно",
    " программы.",
    "",
    "     \"Предыдущая картинка\" в меню значка в трее",
    " возвращает картинку, что была на Рабочем столе до",
    " этой (программа помнит 50 последних); \"Сменить",
    " картинку\" после неё идёт вперёд по тем же картинкам.",
    " \"Открыть папку с картинкой\" показывает файл",
    " нынешней картинки в Проводнике.",
    "",
    "     \"Горячие клавиши\" в том же меню включают клавиши",
    " Ctrl+Alt+PageDown (следующая картинка) и",
    " Ctrl+Alt+PageUp (предыдущая); другие сочетания",
    " задаются в Murvane.ini, раздел [Keys].",
    "",
    "     Команды: murvane.exe /next, /previous, /random,",
    " /set ФАЙЛ, /show, /exit. Если программа уже запущена",
    " из той же папки, команду выполняет она; иначе",
    " картинка меняется без окна и без значка в трее.",
    "",
    "",
    "     - - - ",
    "     Автор не несёт ответственности за любой ущерб,",
    " возникший в результате использования этой",
    " программы.",
    "",
    "",
};

namespace {

// A line shorter than five characters compares only the part it has and so never matches; such a
// line, if not blank, counts as a continuation.
bool startsParagraph(const std::string& line) { return line.compare(0, 5, "     ") == 0; }

// Splits at single blanks only. A run of blanks yields no empty word, so "  a  bc" gives {"a",
// "bc"}. The blanks that indent each line are dropped here, and flush puts them back.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

// Words flow across the original line breaks of a paragraph, so the hand-made breaks in kHelpLines
// matter only through the blank lines and the five-blank indents.
std::vector<std::string> fillParagraphs(const std::vector<std::string>& lines,
                                        const std::function<int(const std::string&)>& width, int room) {
    std::vector<std::string> filled;
    std::vector<std::string> words;
    // Greedy fill. Each paragraph's first line starts with five blanks and later lines with one. A
    // word is tried on the current line and moves to a new line only if the line already holds a
    // word. With room 12 and width counting characters, "aa" gives "     aa" (7), and "bbb" would
    // make "     aa bbb" (11), so it stays. A following "cc" would make 14, so it starts " cc". A
    // word too wide even alone still gets its line.
    auto flush = [&] {
        std::string line = "     ";
        bool empty = true;
        for (const std::string& word : words) {
            const std::string longer = empty ? line + word : line + " " + word;
            if (!empty && width(longer) > room) {
                filled.push_back(line);
                line = " " + word;
            } else {
                line = longer;
            }
            empty = false;
        }
        // Only pushes when words were gathered, so consecutive blank lines, or a blank line right
        // after another flush, add no empty paragraph line.
        if (!words.empty()) filled.push_back(line);
        words.clear();
    };
    for (const std::string& line : lines) {
        // Covers both "" and lines of blanks. Keeping them verbatim preserves the leading empty
        // lines that startBelowBand counts to push the text under the header band.
        if (line.find_first_not_of(' ') == std::string::npos) {
            flush();
            filled.push_back(line);
            continue;
        }
        if (startsParagraph(line)) flush();
        for (std::string& word : wordsOf(line)) words.push_back(std::move(word));
    }
    // Emits the last paragraph when the text does not end on a blank line.
    flush();
    return filled;
}

}  // namespace help
