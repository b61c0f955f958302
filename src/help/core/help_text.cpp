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
    "     Программа работает с картинками в форматах JPG",
    " (JPEG) и BMP; картинку выбирают в списках диска,",
    " каталога и файлов.",
    "",
    "     Перед работой с программой отключите показ",
    " активного рабочего стола как веб-страницы: Панель",
    " управления - Экран - вкладка \"Веб\" - флажок",
    " \"Отображать активный рабочий стол как",
    " веб-страницу\".",
    "",
    "     \"Автозагрузка программы\" - запускать программу",
    " при каждом запуске Windows.",
    "",
    "     \"Сменить картинку при запуске\" - менять картинку",
    " Рабочего стола при каждом запуске программы.",
    "",
    "     \"Менять через ... минут\" - менять картинку через",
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
    "     \"Скрыть\" - убрать программу с Рабочего стола и с",
    " панели задач; её значок всегда остаётся в трее рядом",
    " с часами.",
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

bool startsParagraph(const std::string& line) { return line.compare(0, 5, "     ") == 0; }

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

std::vector<std::string> fillParagraphs(const std::vector<std::string>& lines,
                                        const std::function<int(const std::string&)>& width, int room) {
    std::vector<std::string> filled;
    std::vector<std::string> words;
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
        if (!words.empty()) filled.push_back(line);
        words.clear();
    };
    for (const std::string& line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            flush();
            filled.push_back(line);
            continue;
        }
        if (startsParagraph(line)) flush();
        for (std::string& word : wordsOf(line)) words.push_back(std::move(word));
    }
    flush();
    return filled;
}

}  // namespace help
