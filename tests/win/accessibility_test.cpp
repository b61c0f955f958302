// What a screen reader learns of the controls: the accessible object of each
// (name, role, state, shortcut, default action) as a client gets it with
// AccessibleObjectFromWindow, and the default action pressing a panel button or
// following a link as the mouse does; and the keyboard that works the panels
// and links without the mouse (access keys) and Enter in the file list.
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "support/win_desktop_recorder.h"
#include "support/win_test_support.h"

#include "app_forms.h"
#include "platform/process.h"
#include "platform/text.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using help::Form2;

namespace {

// One reference to an accessible object.
class Accessible {
public:
    // object_ starts null, and tests check operator bool before making any other call.
    explicit Accessible(HWND hwnd) {
        AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    ~Accessible() {
        // Releases the one reference the constructor took. Copying is deleted so that it is
        // released only once.
        if (object_) object_->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    IAccessible* operator->() const { return object_; }

    // The VARIANT that names the object itself rather than a child; every query in this class
    // passes it.
    static VARIANT self() {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = CHILDID_SELF;
        return v;
    }

    std::string name() const { return text(&IAccessible::get_accName); }
    std::string defaultAction() const { return text(&IAccessible::get_accDefaultAction); }
    std::string shortcut() const { return text(&IAccessible::get_accKeyboardShortcut); }
    long role() const { return number(&IAccessible::get_accRole); }
    long state() const { return number(&IAccessible::get_accState); }
    HRESULT doDefaultAction() const { return object_->accDoDefaultAction(self()); }

private:
    std::string text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR value = nullptr;
        if (FAILED((object_->*get)(self(), &value)) || !value) return "<none>";
        std::string result = platform::narrow(value, static_cast<int>(SysStringLen(value)));
        SysFreeString(value);
        return result;
    }
    long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT value;
        VariantInit(&value);
        // A failure, or an answer of any type but VT_I4, gives -1, which the tests take as no
        // answer.
        if (FAILED((object_->*get)(self(), &value)) || value.vt != VT_I4) return -1;
        return value.lVal;
    }

    IAccessible* object_ = nullptr;
};

class AccessibleControls : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the forms are made, so each test sees only the errors of its own run.
        wintest::recordedErrors().clear();
        forms.make();
    }

    // Members are built in declaration order. COM is set up first, the folder exists before the
    // services name an executable in it, and the services are installed before SetUp makes the
    // forms. Destruction runs in reverse.
    platform::ComApartment apartment;  // the client's side of the objects
    support::TempFolder folder;
    // The desktop recorded, never changed.
    wintest::DesktopRecorder<wintest::WatchingServices> services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    wintest::AppForms forms;
};

TEST_F(AccessibleControls, EveryPaintedControlHasItsCaptionRoleStateAndAction) {
    const std::string press = "Нажать", follow = "Перейти", none = "<none>";
    struct Case {
        const char* control;
        const ui::Wnd& window;
        std::string name;
        long role;
        bool unavailable;
        std::string action;
    };
    const Case cases[] = {
        {"Pan_Chang", forms.main->Pan_Chang, "Поместить картинку на Рабочий стол", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Save", forms.main->Pan_Save, "Сохранить настройки", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Help", forms.main->Pan_Help, "Помощь", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Aply", forms.main->Pan_Aply, "Применить настройки", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Hide", forms.main->Pan_Hide, "Скрыть", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Cancel", forms.main->Pan_Cancel, "Отменить закрытие", ROLE_SYSTEM_PUSHBUTTON, true, press},
        {"Pan_Close", forms.main->Pan_Close, "Закрыть", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Lab_Prosm", forms.main->Lab_Prosm, "Просмотр", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Min", forms.main->Lab_Min, "минут", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Sec", forms.main->Lab_Sec, "секунд", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Close", forms.main->Lab_Close, forms.main->Lab_Close.text(), ROLE_SYSTEM_STATICTEXT, true, none},
        {"SText_Post", forms.main->SText_Post, "Murvane Team", ROLE_SYSTEM_LINK, false, follow},
        {"Image1", forms.main->Image1, none, ROLE_SYSTEM_GRAPHIC, false, none},
        {"Bevel1", forms.main->Bevel1, none, ROLE_SYSTEM_GROUPING, false, none},
        {"Form2.SText_PName", forms.help->SText_PName, "Murvane  ver 1.1", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Form2.SText_Site", forms.help->SText_Site, "www.murvane.example.org", ROLE_SYSTEM_LINK, false, follow},
        {"Form2.SText_Post", forms.help->SText_Post, "Murvane Team", ROLE_SYSTEM_LINK, false, follow},
    };
    // Lab_Close holds a running count, so its case takes the current text, and this check pins
    // only the start of that text.
    ASSERT_EQ(forms.main->Lab_Close.text().rfind("Программа будет закрыта через ", 0), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const Accessible object(c.window.handle());
        ASSERT_TRUE(object);
        EXPECT_EQ(object.name(), c.name);
        EXPECT_EQ(object.role(), c.role);
        const long state = object.state();
        ASSERT_NE(state, -1);
        // Only the unavailable bit is compared here; among the cases, Pan_Cancel and Lab_Close
        // start disabled.
        EXPECT_EQ((state & STATE_SYSTEM_UNAVAILABLE) != 0, c.unavailable);
        EXPECT_EQ(object.defaultAction(), c.action);
        // The object belongs to the control's window.
        HWND owner = nullptr;
        // The object must map back to the control's own window, not to the form.
        EXPECT_EQ(WindowFromAccessibleObject(object.operator->(), &owner), S_OK);
        EXPECT_EQ(owner, c.window.handle());
    }
}

// Controls of the system's kinds keep the system's role and are named by what
// they hold, not by the text of the label before them.
TEST_F(AccessibleControls, SystemControlsAreNamedByWhatTheyHold) {
    struct Case {
        const char* control;
        const ui::Wnd& window;
        std::string name;
    };
    const Case cases[] = {
        {"RxSpin_Min", forms.main->RxSpin_Min, "Менять каждые … минут"},
        {"RxSpin_Sec", forms.main->RxSpin_Sec, "Выход через … секунд"},
        {"DLBox", forms.main->DLBox, "Выбери каталог с картинками"},
        {"FLBox", forms.main->FLBox, "Выбери картинку для просмотра"},
        {"DCBox", forms.main->DCBox, "Выбери диск"},
        {"CB_ChangeTime", forms.main->CB_ChangeTime, "Менять каждые"},
        {"Form2.Memo1", forms.help->Memo1, "Текст справки"},
        {"Form2.Memo2", forms.help->Memo2, "Город и дата выпуска"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const Accessible object(c.window.handle());
        ASSERT_TRUE(object);
        EXPECT_EQ(object.name(), c.name);
        IAccessible* standard = nullptr;
        // The system's own object for the same window gives the role to compare against.
        ASSERT_EQ(CreateStdAccessibleObject(c.window.handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&standard)),
                  S_OK);
        VARIANT role;
        VariantInit(&role);
        ASSERT_EQ(standard->get_accRole(Accessible::self(), &role), S_OK);
        standard->Release();
        EXPECT_EQ(object.role(), role.lVal) << "the system's role";
    }
}

// Only what can take the focus says it is focusable, on both windows; and with
// no picture shown one object, the placeholder, is called "Просмотр".
TEST_F(AccessibleControls, OnlyWhatTakesTheFocusSaysItIsFocusable) {
    // Checking the box enables the minutes field, so its buttons count as focusable candidates
    // below.
    forms.main->CB_ChangeTime.setChecked(true);  // the minutes field and its buttons enabled
    ASSERT_TRUE(IsWindowEnabled(forms.main->RxSpin_Min.buttons()));
    for (ui::Form* form : {static_cast<ui::Form*>(forms.main.get()), static_cast<ui::Form*>(forms.help.get())}) {
        std::vector<HWND> children;
        // EnumChildWindows visits all descendants, so the spin fields' own child windows are
        // checked too.
        EnumChildWindows(
            form->handle(),
            [](HWND child, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        ASSERT_FALSE(children.empty());
        int preview = 0;
        for (HWND child : children) {
            const ui::Wnd* control = ui::Wnd::fromHandle(child);
            wchar_t className[64] = L"";
            GetClassNameW(child, className, 64);
            SCOPED_TRACE(platform::narrow(className, static_cast<int>(wcslen(className))) + " " +
                         (control ? control->text() : std::string("(the system's)")));
            const Accessible object(child);
            ASSERT_TRUE(object);
            // A window with no ui::Wnd of its own, such as a spin field's buttons, must not report
            // itself as focusable.
            const bool tabStop = control ? control->tabStop() : false;  // the spin fields' buttons are not
            EXPECT_EQ((object.state() & STATE_SYSTEM_FOCUSABLE) != 0, tabStop);
            if (child == forms.main->RxSpin_Min.buttons()) {
                EXPECT_EQ(object.name(), "Менять каждые … минут");
            }
            // Counts objects named "Просмотр": the main form must have exactly one and the help
            // form none.
            preview += object.name() == "Просмотр";
        }
        EXPECT_EQ(preview, form == forms.main.get() ? 1 : 0);
    }
}

TEST_F(AccessibleControls, StateAndNameFollowTheControl) {
    // The objects are made before the changes below, so each check reads the live state and not a
    // snapshot.
    const Accessible cancel(forms.main->Pan_Cancel.handle()), seconds(forms.main->Lab_Sec.handle()),
        chang(forms.main->Pan_Chang.handle()), image(forms.main->Image1.handle());
    ASSERT_TRUE(cancel && seconds && chang && image);

    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.state() & STATE_SYSTEM_UNAVAILABLE, 0);
    forms.main->CB_ChangeTime.setChecked(true);  // the interval rule greys "секунд"
    EXPECT_NE(seconds.state() & STATE_SYSTEM_UNAVAILABLE, 0);

    // A panel sunk by a press reads as pressed.
    EXPECT_EQ(chang.state() & STATE_SYSTEM_PRESSED, 0);
    // A right-button press sinks the panel without a click. The pressed bit is read while the
    // button is held and again after release.
    wintest::mouse(forms.main->Pan_Chang.handle(), WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    EXPECT_NE(chang.state() & STATE_SYSTEM_PRESSED, 0);
    wintest::mouse(forms.main->Pan_Chang.handle(), WM_RBUTTONUP, 5, 5);
    EXPECT_EQ(chang.state() & STATE_SYSTEM_PRESSED, 0);

    forms.main->Pan_Cancel.setText("Отмена");
    EXPECT_EQ(cancel.name(), "Отмена");
    forms.main->Image1.setAccessibleName("лес.jpg");
    EXPECT_EQ(image.name(), "лес.jpg");
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(AccessibleControls, DefaultActionClicksLikeTheMouseOnceTheLoopRuns) {
    ASSERT_FALSE(forms.help->visible());
    const Accessible helpButton(forms.main->Pan_Help.handle());
    ASSERT_TRUE(helpButton);
    // The call returns S_OK at once, but the click runs only when the loop does, so the help form
    // stays hidden until pump.
    EXPECT_EQ(helpButton.doDefaultAction(), S_OK);
    EXPECT_FALSE(forms.help->visible());  // not inside the screen reader's call
    wintest::pump();
    EXPECT_TRUE(forms.help->visible());

    const Accessible link(forms.main->SText_Post.handle());
    ASSERT_TRUE(link);
    EXPECT_EQ(link.doDefaultAction(), S_OK);
    wintest::pump();
    ASSERT_EQ(services.links.size(), 1u);
    EXPECT_EQ(services.links[0].first, forms.main->handle());
    // The link goes to the services, which only record it, with the main form as owner.
    EXPECT_EQ(services.links[0].second.rfind("mailto:", 0), 0u);

    // A disabled panel does nothing, as it takes no mouse either; nor does one
    // disabled after the request, before the loop ran it.
    int cancels = 0;
    forms.main->Pan_Cancel.onClick = [&](ui::Component*) { ++cancels; };
    const Accessible cancel(forms.main->Pan_Cancel.handle());
    ASSERT_TRUE(cancel);
    // While the panel is disabled, the request itself fails.
    EXPECT_TRUE(FAILED(cancel.doDefaultAction()));
    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.doDefaultAction(), S_OK);
    // The request was accepted while the panel was enabled, but disabling it before the loop runs
    // drops the click, so cancels stays 0.
    forms.main->Pan_Cancel.setEnabled(false);
    wintest::pump();
    EXPECT_EQ(cancels, 0);
    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.doDefaultAction(), S_OK);
    wintest::pump();
    EXPECT_EQ(cancels, 1);

    // Labels have no action.
    const Accessible label(forms.main->Lab_Min.handle());
    ASSERT_TRUE(label);
    // DISP_E_MEMBERNOTFOUND is the standard answer of an object with no default action.
    EXPECT_EQ(label.doDefaultAction(), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(AccessibleControls, ErrorsOfTheActionGoToTheErrorMessage) {
    // The handler throws inside the deferred click. The exception must reach the error handler,
    // recorded exactly once, and not escape the loop or the COM call.
    forms.main->Pan_Chang.onClick = [](ui::Component*) { throw std::runtime_error("Картинка не выбрана"); };
    const Accessible chang(forms.main->Pan_Chang.handle());
    ASSERT_TRUE(chang);
    EXPECT_EQ(chang.doDefaultAction(), S_OK);
    wintest::pump();
    ASSERT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_EQ(wintest::recordedErrors()[0], "Картинка не выбрана");
}

TEST_F(AccessibleControls, AnObjectKeptPastItsWindowFailsInsteadOfReachingIt) {
    auto panel = std::make_unique<ui::PanelButton>();
    panel->create(*forms.main, ui::at(0, 0, 50, 20).caption("Временная"));
    const Accessible object(panel->handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(object.name(), "Временная");
    panel.reset();
    EXPECT_EQ(object.name(), "<none>");
    EXPECT_EQ(object.role(), -1);
    EXPECT_TRUE(FAILED(object.doDefaultAction()));
}

// --- the keyboard -------------------------------------------------------------

class AccessKeys : public AccessibleControls {
protected:
    // Alt + key typed while the focus is in window, as the message loop gets it.
    static void altKey(HWND window, wchar_t key) {
        MSG msg{};
        msg.hwnd = window;
        msg.message = WM_SYSCHAR;
        msg.wParam = key;
        // Bit 29 is the context code, set while Alt is down, and the low bits give a repeat count
        // of 1.
        msg.lParam = 1 | (1 << 29);  // one press, Alt down
        ui::application().handleMessage(msg);
    }
};

TEST_F(AccessKeys, EachPanelAndLinkHasALetterOfItsCaptionDistinctInItsWindow) {
    const std::vector<const ui::Clickable*> mainControls = {
        &forms.main->Pan_Chang, &forms.main->Pan_Save,   &forms.main->Pan_Help,  &forms.main->Pan_Aply,
        &forms.main->Pan_Hide,  &forms.main->Pan_Cancel, &forms.main->Pan_Close, &forms.main->SText_Post};
    const std::vector<const ui::Clickable*> helpControls = {&forms.help->SText_Site, &forms.help->SText_Post};
    for (const auto* controls : {&mainControls, &helpControls}) {
        std::set<std::wstring> letters;
        for (const ui::Clickable* control : *controls) {
            SCOPED_TRACE(control->text());
            ASSERT_EQ(control->accessKey().size(), 1u);
            std::wstring key = control->accessKey(), caption = platform::widen(control->text());
            // Both sides are lowered with the system's rules, so a case difference between key and
            // caption still matches. Only one unit of the key is lowered, and its size was
            // asserted to be 1.
            CharLowerBuffW(key.data(), 1);
            CharLowerBuffW(caption.data(), static_cast<DWORD>(caption.size()));
            EXPECT_NE(caption.find(key), std::wstring::npos);
            // letters is made anew for each window, so the same letter may serve once in the main
            // form and once in the help form.
            EXPECT_TRUE(letters.insert(key).second) << "the letter is taken";
            const Accessible object(control->handle());
            ASSERT_TRUE(object);
            EXPECT_EQ(object.shortcut(), "Alt+" + platform::narrow(control->accessKey().c_str(), 1));
        }
    }
}

TEST_F(AccessKeys, AltAndTheLetterClickFromAnyControlOfTheWindow) {
    int saves = 0, cancels = 0, links = 0;
    forms.main->Pan_Save.onClick = [&](ui::Component*) { ++saves; };
    forms.main->Pan_Cancel.onClick = [&](ui::Component*) { ++cancels; };
    forms.main->SText_Post.onClick = [&](ui::Component*) { ++links; };
    // The same letter in lower and upper case presses Pan_Save, once from a child control and once
    // from the form itself: two clicks.
    altKey(forms.main->CB_Autorun.handle(), L'с');  // either case
    altKey(forms.main->handle(), L'С');
    EXPECT_EQ(saves, 2);
    // Pan_Cancel is disabled from the start, so its letter clicks nothing.
    altKey(forms.main->FLBox.handle(), L'О');  // a disabled panel takes no key
    EXPECT_EQ(cancels, 0);
    // A Latin access key works in a Cyrillic layout too, by the key's letter.
    MSG msg{};
    msg.hwnd = forms.main->DLBox.handle();
    msg.message = WM_SYSCHAR;
    msg.wParam = L'ь';  // the key of M in the Russian layout
    // The scan code of the M key in bits 16 and up lets the letter be found from the key, while
    // wParam carries the character that the layout typed.
    msg.lParam = 1 | (static_cast<LPARAM>(MapVirtualKeyW('M', MAPVK_VK_TO_VSC)) << 16) | (1 << 29);
    ui::application().handleMessage(msg);
    EXPECT_EQ(links, 1);
    // The help window's keys are its own.
    altKey(forms.help->handle(), L'с');
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

// The letter is underlined only from the first Alt on, unless the user asked
// Windows to show keyboard cues always (a plain Wine prefix does; the others
// are set as Windows is by default), so the window looks as designed.
TEST_F(AccessKeys, TheLetterIsUnderlinedOnceAltWasPressedOrWhenCuesAreAlwaysOn) {
    BOOL cuesAlways = FALSE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cuesAlways, 0));
    ui::PanelButton& panel = forms.main->Pan_Help;
    // atStart differs from withoutKey only if the letter is already underlined at the start, which
    // happens only when cues are always on.
    const std::vector<COLORREF> atStart = wintest::paintedPixels(panel.handle());
    panel.setAccessKey("");
    const std::vector<COLORREF> withoutKey = wintest::paintedPixels(panel.handle());
    panel.setAccessKey("П");
    EXPECT_EQ(forms.main->showsAccessKeys(), cuesAlways != FALSE);
    EXPECT_EQ(atStart != withoutKey, cuesAlways != FALSE);
    // An Alt keydown sent to any child turns the cues on for that child's window alone.
    SendMessageW(forms.main->CB_Autorun.handle(), WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29));
    EXPECT_TRUE(forms.main->showsAccessKeys());
    EXPECT_EQ(forms.help->showsAccessKeys(), cuesAlways != FALSE);  // each window by itself
    EXPECT_NE(wintest::paintedPixels(panel.handle()), withoutKey);
}

// The letter underlined is the one given, in its case, where the caption has
// it in both ("Поместить картинку на Рабочий стол": the "Р" of "Рабочий").
TEST_F(AccessKeys, TheUnderlineIsUnderTheLetterAsGiven) {
    ui::PanelButton& panel = forms.main->Pan_Chang;
    // UIS_CLEAR of UISF_HIDEACCEL shows the cues at once, so the underline is drawn in marked.
    SendMessageW(forms.main->handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    ASSERT_TRUE(forms.main->showsAccessKeys());
    const SIZE client = panel.clientSize();
    const std::vector<COLORREF> marked = wintest::paintedPixels(panel.handle());
    panel.setAccessKey("");
    const std::vector<COLORREF> plain = wintest::paintedPixels(panel.handle());
    panel.setAccessKey("Р");
    // first and last become the outermost columns where the two paintings differ. If first stays
    // at cx and last at -1, no column differs.
    int first = client.cx, last = -1;
    for (int y = 0; y < client.cy; ++y)
        for (int x = 0; x < client.cx; ++x)
            if (marked[static_cast<size_t>(y * client.cx + x)] != plain[static_cast<size_t>(y * client.cx + x)]) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_LE(first, last) << "no underline drawn";
    // Where the letter lies in the centred caption.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, panel.fontHandle());
    const std::wstring caption = platform::widen(panel.text()), before = L"Поместить картинку на ";
    SIZE whole{}, lead{}, letter{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &whole);
    GetTextExtentPoint32W(dc, before.c_str(), static_cast<int>(before.size()), &lead);
    GetTextExtentPoint32W(dc, L"Р", 1, &letter);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The caption is centred, so the letter starts half the free width in, plus the width of the
    // text before it. Example: client 200, whole 150 and lead 100 give start 125. Two pixels of
    // slack on each side allow for the line's ends.
    const int start = (client.cx - whole.cx) / 2 + lead.cx;
    EXPECT_GE(first, start - 2);
    EXPECT_LE(last, start + letter.cx + 2);
}

TEST_F(AccessKeys, EnterInTheFileListPutsTheSelectedPictureOnTheDesktop) {
    // The folder list moves the current directory, and keep puts it back when the test ends.
    wintest::KeepCurrentDirectory keep;
    support::TempFolder pictures;
    support::writeFile(pictures.file("лес.bmp"), support::makeBmp(4, 3));
    forms.main->FLBox.setFolder(pictures.path());
    forms.main->FLBox.setItemIndex(0);
    forms.main->show();
    forms.main->DLBox.setFocus();
    // Enter while the folder list has the focus must hand no wallpaper to the system.
    SendMessageW(forms.main->DLBox.handle(), WM_KEYDOWN, VK_RETURN, 1);  // elsewhere Enter does nothing
    EXPECT_TRUE(services.wallpapers.empty());
    forms.main->FLBox.setFocus();
    SendMessageW(forms.main->FLBox.handle(), WM_KEYDOWN, VK_RETURN, 1);
    forms.main->hide();
    // Enter in the file list hands exactly one path to the system, and the recorder keeps that
    // path without changing the desktop.
    EXPECT_EQ(services.wallpapers.size(), 1u);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

}  // namespace
