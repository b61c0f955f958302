// The period rule of the application-wide error message, and the author's mail link.
#include "help/core/about.h"
#include "ui/core/error_text.h"

#include <gtest/gtest.h>

namespace {

// The table traces one rule: a period is added only when the last character's code is above that
// of '.', so letters, digits, ':' and '/' get one, while '.', '-', ',', a blank, a closing quote
// or ')' keep the text unchanged, and an empty message stays empty.
TEST(AppErrorText, PeriodOnlyAfterCharactersAbovePeriod) {
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"I/O error 21", "I/O error 21."},
        {"Failed to set data for 'Murvane'", "Failed to set data for 'Murvane'"},
        {"JPEG error #42 (Bogus marker)", "JPEG error #42 (Bogus marker)"},
        {"Already a sentence.", "Already a sentence."},
        {"Ends in a hyphen -", "Ends in a hyphen -"},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a slash /", "Ends in a slash /."},  // '/' is the character after '.'
        {"Ends in a colon:", "Ends in a colon:."},
        {"Нет файла", "Нет файла."},  // a Cyrillic letter, above '.' in any code page
        {"", ""},
    };
    // The streamed quoted message names the failing case in the output.
    for (const Case& c : cases) EXPECT_EQ(ui::errorMessageText(c.message), c.shown) << '"' << c.message << '"';
}

TEST(AppAuthor, MailLinkLowersOnlyAsciiLettersAndKeepsTheSubjectAsIs) {
    // Only the address is lowered; the subject is appended as given, doubled blanks included, with
    // no encoding.
    EXPECT_EQ(help::mailtoLink(help::kAuthorEmail, "Murvane  ver 1.1"),
              "mailto:author@murvane.example.com?subject=Murvane  ver 1.1");
    // Non-ASCII letters of the address stay as they are, while the ASCII letters Z, X and O are
    // lowered.
    EXPECT_EQ(help::mailtoLink("ÄÖ.Z@X1.Org", "A B"), "mailto:ÄÖ.z@x1.org?subject=A B");
}

}  // namespace
