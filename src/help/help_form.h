// The help window TForm2: the program's title, the links to the author's site
// and mail, and the help text. Created once, hidden, when first asked for; closing
// it (Esc or the close box) only hides it, so its place and the scroll position
// of the text are kept for the next "Помощь".
#pragma once

#include "ui/form.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/static_link.h"

#include <string>

namespace help {

class TForm2 : public ui::Form {
public:
    // Builds the window hidden, with its controls, then runs FormCreate.
    TForm2();
    ~TForm2() override;

    ui::Memo Memo1;
    ui::Memo Memo2;
    ui::Label SText_PName;
    ui::StaticLink SText_Post;
    ui::StaticLink SText_Site;

    void FormCreate(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, WORD key);
    void Memo2Enter(ui::Component* sender);
    void SText_SiteClick(ui::Component* sender);
    void SText_PostClick(ui::Component* sender);

private:
    void createControls();
    void bindEvents();
    // Fits the header line and the start of the help text to the fonts of the
    // window's DPI.
    void layOutTexts();
};

// A new message to the author in the user's mail program, opened over owner;
// nothing is reported. The author links of both windows.
void mailAuthor(HWND owner);

// The help window once it is built; null before and again once it is gone.
extern TForm2* Form2;

// The header band's line under the links: the author's town at the left, the
// month and year of the release at the right.
constexpr char kAuthorTown[] = "г. Энск";
constexpr char kReleaseDate[] = "декабрь 2026";

}  // namespace help
