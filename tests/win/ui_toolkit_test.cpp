// The controls of the window toolkit on a small form of their own: the event
// dispatcher, a window's binding from its first message, the check box's event
// rule, the spin field, the timer through the services seam, and key preview.
#include "support/win_test_support.h"

#include "platform/text.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/mailbox.h"
#include "ui/picture_view.h"
#include "ui/spin_edit.h"
#include "ui/static_link.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using wintest::recordedErrors;

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        recordedErrors().clear();
        ui::FormArgs args;
        args.clientWidth = 300;
        args.clientHeight = 200;
        args.caption = "Toolkit";
        form.create(args);
    }

    ui::Form form;
};

TEST(RunEvent, ReportsTheTextOfWhateverTheEventThrows) {
    struct Case {
        const char* what;
        std::function<void()> event;
        std::vector<std::string> reported;
    } cases[] = {
        {"std::exception", [] { throw std::runtime_error("File not found"); }, {"File not found"}},
        {"bad_alloc", [] { throw std::bad_alloc(); }, {"Out of memory"}},
        {"not an exception", [] { throw 42; }, {ui::kUnknownErrorText}},
        {"nothing thrown", [] {}, {}},
    };
    for (const Case& c : cases) {
        recordedErrors().clear();
        ui::runEvent(c.event);
        EXPECT_EQ(recordedErrors(), c.reported) << c.what;
    }
}

// A window of our own class that notes what its own handler sees of its making.
class CreationRecorder : public ui::Wnd {
public:
    struct Seen {
        UINT msg;
        HWND handle;  // handle() at that moment
        LPARAM lParam;
    };
    std::vector<Seen> seen;

    void create(ui::Wnd& parent, const ui::WndArgs& args) {
        registerClass(L"MurvaneCreationRecorder", 0);
        createWindow(&parent, nullptr, L"MurvaneCreationRecorder", 0, 0, args);
    }

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_SIZE) seen.push_back({msg, handle(), lParam});
        return Wnd::wndProc(msg, wParam, lParam);
    }
};

TEST_F(Toolkit, AWindowOfOursSeesItsCreationAndFirstSizeThroughItsOwnHandler) {
    CreationRecorder window;
    window.create(form, ui::at(10, 20, 40, 30));
    ASSERT_GE(window.seen.size(), 3u);
    EXPECT_EQ(window.seen[0].msg, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(window.seen[1].msg, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(window.seen[2].msg, static_cast<UINT>(WM_SIZE));
    for (const CreationRecorder::Seen& s : window.seen) EXPECT_EQ(s.handle, window.handle()) << s.msg;
    EXPECT_EQ(LOWORD(window.seen[2].lParam), form.scale(40));
    EXPECT_EQ(HIWORD(window.seen[2].lParam), form.scale(30));
    EXPECT_EQ(ui::Wnd::fromHandle(window.handle()), &window);
}

TEST_F(Toolkit, CheckBoxRaisesClickOnEveryChangeOfItsStateOnly) {
    ui::CheckBox box;
    box.create(form, ui::at(10, 10, 100, 20).caption("Box").id(100));
    int clicks = 0;
    box.onClick = [&](ui::Component* sender) {
        EXPECT_EQ(sender, &box);
        ++clicks;
    };

    box.setChecked(false);  // already unchecked
    EXPECT_EQ(clicks, 0);
    box.setChecked(true);
    EXPECT_EQ(clicks, 1);
    box.setChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box.checked());

    SendMessageW(box.handle(), BM_CLICK, 0, 0);  // the user's click
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.checked());
    SendMessageW(box.handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(box.checked());
}

// What a subclass made after ours sees of a control: every message, with ours
// still passing on to the control's own procedure.
LRESULT CALLBACK laterSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR seen) {
    reinterpret_cast<std::vector<UINT>*>(seen)->push_back(msg);
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, laterSubclass, id);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// A system control subclassed by someone else after us (a tool, the common
// controls themselves) still reaches its object, and when the object goes,
// the later subclass is not cut off: it sees the control to its end.
TEST_F(Toolkit, ASystemControlSubclassedAfterUsKeepsBothSubclasses) {
    std::vector<UINT> seen;
    auto box = std::make_unique<ui::CheckBox>();
    box->create(form, ui::at(10, 10, 100, 20).caption("Box").id(101));
    const HWND hwnd = box->handle();
    ASSERT_TRUE(SetWindowSubclass(hwnd, laterSubclass, 1, reinterpret_cast<DWORD_PTR>(&seen)));
    int clicks = 0;
    box->onClick = [&](ui::Component*) { ++clicks; };

    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box->checked());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(BM_CLICK)), seen.end());

    box.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(ui::Wnd::fromHandle(hwnd), nullptr);
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(Toolkit, CheckBoxErrorsReachTheCallerOfTheSetterButNotWindows) {
    ui::CheckBox box;
    box.create(form, ui::at(10, 10, 100, 20).caption("Box"));
    box.onClick = [](ui::Component*) { throw std::runtime_error("Unable to write to x"); };

    EXPECT_THROW(box.setChecked(true), std::runtime_error);
    EXPECT_TRUE(recordedErrors().empty());

    SendMessageW(box.handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(recordedErrors(), std::vector<std::string>{"Unable to write to x"});
    EXPECT_FALSE(box.checked());  // the change itself stays done
}

class SpinField : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        spin.create(form, ui::at(10, 40, 46, 20).id(101), 5, 900, 500);
        other.create(form, ui::at(10, 80, 100, 20).caption("Other").id(102));
        other.setTabStop(true);
        spin.onChange = [this](ui::Component*) { changes.push_back(spin.text()); };
        form.show();
        spin.setFocus();
    }
    void TearDown() override { form.hide(); }

    // Replaces the text as the user would: select all, delete, type.
    void retype(const std::string& chars) {
        SendMessageW(spin.handle(), EM_SETSEL, 0, -1);
        SendMessageW(spin.handle(), WM_CHAR, VK_BACK, 1);
        wintest::type(spin.handle(), chars);
    }

    ui::SpinEdit spin;
    ui::CheckBox other;
    std::vector<std::string> changes;
};

TEST_F(SpinField, TypingTakesDigitsSignsAndEditingKeysUpToThreeCharacters) {
    retype("12");
    EXPECT_EQ(spin.text(), "12");
    EXPECT_EQ(changes, (std::vector<std::string>{"", "1", "12"}));

    changes.clear();
    wintest::type(spin.handle(), "a. x*");  // refused, each with a beep
    EXPECT_EQ(spin.text(), "12");
    EXPECT_TRUE(changes.empty());

    wintest::type(spin.handle(), "+7");  // the 7 would be a fourth character
    EXPECT_EQ(spin.text(), "12+");
    EXPECT_EQ(changes, std::vector<std::string>{"12+"});

    changes.clear();
    SendMessageW(spin.handle(), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(spin.text(), "12");
    EXPECT_EQ(changes, std::vector<std::string>{"12"});
}

// Puts a text on the clipboard, as another program's copy would.
void putOnClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);  // the clipboard owns it now
    CloseClipboard();
}

TEST_F(SpinField, PasteTakesOnlyWhatTypingTakes) {
    struct Case {
        const char* before;
        int selStart;
        int selEnd;
        const wchar_t* clip;
        const char* after;
    } cases[] = {
        {"", 0, 0, L"1a2", "12"},          // Windows' own edit would keep "1a2"
        {"", 0, 0, L" 7\t9 \r\n", "79"},
        {"", 0, 0, L"-4.5", "-45"},
        {"500", 0, -1, L"x+6y", "+6"},    // in place of the selection
        {"500", 1, 2, L"7", "570"},
        {"12", 2, 2, L"3456", "123"},     // only what fits the three characters
        {"500", 3, 3, L"1", "500"},        // a full field takes nothing
        {"500", 1, 1, L"abc", "500"},      // nothing typable: refused
        {"60", 0, 0, L"", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " <- " + platform::narrow(c.clip));
        retype(c.before);
        SendMessageW(spin.handle(), EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
        putOnClipboard(form.handle(), c.clip);
        changes.clear();
        SendMessageW(spin.handle(), WM_PASTE, 0, 0);
        EXPECT_EQ(spin.text(), c.after);
        EXPECT_EQ(changes.size(), std::string(c.before) == c.after ? 0u : 1u);
    }

    // Ctrl+V goes the same way.
    retype("");
    putOnClipboard(form.handle(), L"9z9");
    SendMessageW(spin.handle(), WM_CHAR, 22, 1);
    EXPECT_EQ(spin.text(), "99");
}

TEST_F(SpinField, ValueIsTheTextAsWholeNumberOrTheLowerBound) {
    struct Case {
        const char* typed;
        int value;
    } cases[] = {{"", 5}, {"+", 5}, {"-", 5}, {"+-", 5}, {"42", 42}, {"-7", -7}, {"999", 999}, {"+12", 12}, {"007", 7}};
    for (const Case& c : cases) {
        SendMessageW(spin.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        wintest::type(spin.handle(), c.typed);
        EXPECT_EQ(spin.text(), c.typed);
        EXPECT_EQ(spin.value(), c.value) << '"' << c.typed << '"';
    }
}

TEST_F(SpinField, SetValueClampsAndRaisesChangeOnlyWhenTheTextChanges) {
    struct Case {
        int set;
        const char* text;
        bool changed;
    } cases[] = {{500, "500", false}, {3, "5", true}, {5, "5", false}, {1000, "900", true}, {-20, "5", true},
                 {60, "60", true}};
    for (const Case& c : cases) {
        changes.clear();
        spin.setValue(c.set);
        EXPECT_EQ(spin.text(), c.text) << c.set;
        EXPECT_EQ(changes.size(), c.changed ? 1u : 0u) << c.set;
    }
}

TEST_F(SpinField, ArrowKeysAndButtonsStepByOneWithinTheBounds) {
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(spin.text(), "501");
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_DOWN, 1);
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(spin.text(), "499");
    EXPECT_EQ(changes, (std::vector<std::string>{"501", "500", "499"}));

    spin.setValue(900);
    changes.clear();
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(spin.text(), "900");
    EXPECT_TRUE(changes.empty());

    retype("2");  // below the range: a step lands on the bound
    changes.clear();
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(spin.text(), "5");

    // The buttons: a press on the lower half steps down, on the upper half up.
    spin.setValue(300);
    RECT r{};
    GetClientRect(spin.buttons(), &r);
    wintest::mouse(spin.buttons(), WM_LBUTTONDOWN, r.right / 2, r.bottom - 2, MK_LBUTTON);
    wintest::mouse(spin.buttons(), WM_LBUTTONUP, r.right / 2, r.bottom - 2);
    EXPECT_EQ(spin.text(), "299");
    wintest::mouse(spin.buttons(), WM_LBUTTONDOWN, r.right / 2, 1, MK_LBUTTON);
    wintest::mouse(spin.buttons(), WM_LBUTTONUP, r.right / 2, 1);
    EXPECT_EQ(spin.text(), "300");
}

TEST_F(SpinField, ATypedValueIsClampedWhenTheFocusLeaves) {
    struct Case {
        const char* typed;
        const char* after;
    } cases[] = {{"999", "900"}, {"2", "5"}, {"-3", "5"}, {"", ""}, {"-", "-"}, {"12", "12"}};
    for (const Case& c : cases) {
        spin.setFocus();
        retype(c.typed);
        changes.clear();
        other.setFocus();
        EXPECT_EQ(spin.text(), c.after) << '"' << c.typed << '"';
        EXPECT_EQ(changes.size(), std::string(c.typed) == c.after ? 0u : 1u) << '"' << c.typed << '"';
    }
}

// The pixels a window paints into its client area (WM_PRINTCLIENT) that
// differ from the colour another window paints at the top left corner of its
// own client area.
int paintedPixelsOtherThan(HWND hwnd, HWND backgroundOf) {
    RECT background{};
    GetClientRect(backgroundOf, &background);
    const std::vector<COLORREF> around = wintest::paintedPixels(backgroundOf);
    const COLORREF colour = around.at(static_cast<std::size_t>(background.right) + 1);  // (1, 1)
    const std::vector<COLORREF> painted = wintest::paintedPixels(hwnd);
    return static_cast<int>(std::count_if(painted.begin(), painted.end(), [&](COLORREF c) { return c != colour; }));
}

TEST_F(SpinField, ButtonsStayVisibleWhateverTheFocusAndState) {
    auto settle = [&] {
        RedrawWindow(form.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        wintest::pump();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"focused", [&] { spin.setFocus(); }},
        {"typed in", [&] { retype("42"); }},
        {"focus gone", [&] { other.setFocus(); }},
        {"focused again", [&] { spin.setFocus(); }},
        {"disabled", [&] { spin.setEnabled(false); }},
        {"enabled", [&] { spin.setEnabled(true); }},
        {"focus gone again", [&] { spin.setFocus(); other.setFocus(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        settle();
        EXPECT_TRUE(IsWindowVisible(spin.buttons()));
        // The buttons' frame and arrows; painted over, the area is all background.
        EXPECT_GT(paintedPixelsOtherThan(spin.buttons(), spin.handle()), 20);
    }
}

TEST_F(SpinField, ChangeHandlerErrorsAreReportedForTypingAndThrownForSetValue) {
    spin.onChange = [](ui::Component*) { throw std::runtime_error("boom"); };
    EXPECT_THROW(spin.setValue(42), std::runtime_error);
    EXPECT_TRUE(recordedErrors().empty());
    retype("7");  // two changes: emptied, then typed
    EXPECT_EQ(recordedErrors(), (std::vector<std::string>{"boom", "boom"}));
}

TEST_F(Toolkit, TimerGoesThroughTheServicesAndStartsAFreshPeriodWhenEnabledAgain) {
    wintest::WatchingServices services("C:\\murvane.exe");
    platform::ScopedServices installed(services);
    ui::Timer timer;  // off, 1000 ms
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000u);
    EXPECT_TRUE(services.timerCalls.empty());

    auto calls = [&] {
        std::vector<std::pair<bool, UINT>> out;
        for (const auto& c : services.timerCalls) {
            EXPECT_EQ(c.hwnd, timer.handle());
            EXPECT_EQ(c.id, timer.timerId());
            out.emplace_back(c.set, c.milliseconds);
        }
        return out;
    };
    using Calls = std::vector<std::pair<bool, UINT>>;

    timer.setEnabled(true);
    timer.setEnabled(true);  // already on: nothing
    EXPECT_EQ(calls(), (Calls{{true, 1000}}));
    timer.setEnabled(false);
    timer.setEnabled(true);  // a fresh period
    EXPECT_EQ(calls(), (Calls{{true, 1000}, {false, 0}, {true, 1000}}));
    timer.setInterval(60000);  // a new period with the new interval
    EXPECT_EQ(calls(), (Calls{{true, 1000}, {false, 0}, {true, 1000}, {false, 0}, {true, 60000}}));
    timer.setEnabled(false);

    services.timerCalls.clear();
    services.timersAvailable = false;
    try {
        timer.setEnabled(true);
        ADD_FAILURE() << "no error without a timer";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
}

TEST_F(Toolkit, TimerTicksRunTheirEventThroughTheDispatcher) {
    wintest::WatchingServices services("C:\\murvane.exe");
    platform::ScopedServices installed(services);
    ui::Timer timer;
    int ticks = 0;
    timer.onTimer = [&](ui::Component* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks >= 2) throw std::runtime_error("Bitmap image is not valid");
    };
    timer.setEnabled(true);
    SendMessageW(timer.handle(), WM_TIMER, timer.timerId(), 0);
    SendMessageW(timer.handle(), WM_TIMER, timer.timerId(), 0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(recordedErrors(), std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_THROW(timer.tick(), std::runtime_error);  // called directly, the error goes to the caller
}

// The timers and mailboxes of a thread share one hidden window: each gets only
// the messages with its own id, from the system's timer as from a send, and a
// message left for one that is gone reaches nobody.
TEST_F(Toolkit, TimersAndMailboxesShareOneWindowAndEachGetsOnlyItsOwnMessages) {
    std::optional<ui::Timer> first(std::in_place);
    std::optional<ui::Timer> second(std::in_place, 10);
    std::optional<ui::Mailbox> mailbox(std::in_place);
    const HWND window = first->handle();
    EXPECT_EQ(second->handle(), window);
    EXPECT_NE(first->timerId(), second->timerId());
    int firstTicks = 0, secondTicks = 0;
    first->onTimer = [&](ui::Component* sender) {
        EXPECT_EQ(sender, &*first);
        ++firstTicks;
    };
    second->onTimer = [&](ui::Component* sender) {
        EXPECT_EQ(sender, &*second);
        ++secondTicks;
    };

    SendMessageW(window, WM_TIMER, second->timerId(), 0);
    EXPECT_EQ(std::make_pair(firstTicks, secondTicks), std::make_pair(0, 1));
    SendMessageW(window, WM_TIMER, first->timerId(), 0);
    EXPECT_EQ(std::make_pair(firstTicks, secondTicks), std::make_pair(1, 1));

    // The system's own timer, 10 ms, of the second only.
    second->setEnabled(true);
    for (int i = 0; i < 500 && secondTicks < 3; ++i) {
        wintest::pump();
        Sleep(2);
    }
    second->setEnabled(false);
    EXPECT_GE(secondTicks, 3);
    EXPECT_EQ(firstTicks, 1);

    // Work posted from another thread runs on this one, in order.
    std::vector<int> delivered;
    const DWORD here = GetCurrentThreadId();
    std::thread([&] {
        for (int i = 1; i <= 3; ++i)
            mailbox->post([&, i] {
                EXPECT_EQ(GetCurrentThreadId(), here);
                delivered.push_back(i);
            });
    }).join();
    EXPECT_TRUE(delivered.empty());
    wintest::pump();
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::make_pair(firstTicks, secondTicks).first, 1);

    // Gone: what is left for them is dropped, the others go on.
    const UINT_PTR goneTimer = second->timerId();
    second.reset();
    mailbox->post([&] { delivered.push_back(4); });
    mailbox.reset();
    SendMessageW(window, WM_TIMER, goneTimer, 0);
    wintest::pump();
    EXPECT_EQ(delivered.size(), 3u);
    SendMessageW(window, WM_TIMER, first->timerId(), 0);
    EXPECT_EQ(firstTicks, 2);
    EXPECT_TRUE(recordedErrors().empty());

    // The last one may end itself in its own tick; the window goes with it.
    first->onTimer = [&](ui::Component*) { first.reset(); };
    SendMessageW(window, WM_TIMER, first->timerId(), 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(IsWindow(window));
    // The next timer gets a window again.
    ui::Timer later;
    EXPECT_TRUE(IsWindow(later.handle()));
}

TEST_F(Toolkit, KeyPreviewShowsTheFormEveryKeyBeforeTheControl) {
    ui::SpinEdit spin;
    spin.create(form, ui::at(10, 40, 46, 20), 1, 720, 240);
    std::vector<std::pair<WORD, std::string>> seen;  // key, and the field's text at that moment
    form.onKeyDown = [&](ui::Component* sender, WORD key) {
        EXPECT_EQ(sender, &form);
        seen.emplace_back(key, spin.text());
    };

    form.setKeyPreview(false);
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_TRUE(seen.empty());
    SendMessageW(form.handle(), WM_KEYDOWN, VK_ESCAPE, 1);  // the form's own keys always
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    form.setKeyPreview(true);
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_UP, 1);
    SendMessageW(spin.handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<WORD, std::string>{VK_UP, "241"}));  // before the field stepped
    EXPECT_EQ(spin.text(), "242");                                    // and the key was not consumed
    EXPECT_EQ(seen[1].first, VK_ESCAPE);
}

// Where the picture view draws, and that it covers nothing where it draws nothing
// (the placeholder label lies under the empty Image1).
TEST_F(Toolkit, PictureViewIsSeeThroughWhereItDrawsNoPicture) {
    ui::PictureView view;
    view.create(form, ui::at(10, 10, 200, 150));
    auto drawnArea = [&] {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        if (GetWindowRgn(view.handle(), region) != ERROR) GetRgnBox(region, &box);
        DeleteObject(region);
        return box;
    };
    auto same = [](RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; };
    auto nothingDrawn = [&] {
        RECT r = drawnArea();
        return IsRectEmpty(&r) != FALSE;
    };
    EXPECT_TRUE(nothingDrawn());

    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 2;
    header->biHeight = 2;
    header->biPlanes = 1;
    header->biBitCount = 24;
    std::vector<std::uint8_t> bits(16, 0x80);

    struct Case {
        const char* what;
        bool center, stretch;
        int width, height;
        RECT drawn;
    } cases[] = {
        {"own size at the corner", false, false, 100, 50, {0, 0, 100, 50}},
        {"own size centred", true, false, 100, 50,
         {(wintest::px(200) - 100) / 2, (wintest::px(150) - 50) / 2, (wintest::px(200) - 100) / 2 + 100,
          (wintest::px(150) - 50) / 2 + 50}},
        {"stretched", true, true, 100, 50, {0, 0, wintest::px(200), wintest::px(150)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.setCenter(c.center);
        view.setStretch(c.stretch);
        view.setPicture(info, bits, c.width, c.height);
        EXPECT_TRUE(same(view.pictureRect(), c.drawn));
        EXPECT_TRUE(same(drawnArea(), c.drawn));
    }

    view.setStretch(false);
    view.setAutoSize(true);  // the control takes the picture's size
    EXPECT_EQ(view.width(), 100);
    EXPECT_EQ(view.height(), 50);
    view.clear();
    EXPECT_TRUE(nothingDrawn());
    EXPECT_THROW(view.setPicture(std::vector<std::uint8_t>(8), bits), std::invalid_argument);
}

// The tooltip's window is made when the mouse first comes over the link, with
// the hint of that moment, and watches the link from then on.
TEST_F(Toolkit, LinkMakesItsTooltipWhenTheMouseFirstComesOverIt) {
    auto tooltips = [] {
        std::vector<HWND> found;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM list) {
                wchar_t name[64] = {};
                GetClassNameW(w, name, 64);
                if (std::wstring(name) == TOOLTIPS_CLASSW) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    };
    const std::vector<HWND> before = tooltips();
    ui::StaticLink link;
    link.create(form, ui::at(10, 10, 80, 14).caption("Murvane Team"));
    link.setHint("Написать автору");
    EXPECT_EQ(tooltips(), before);

    SendMessageW(link.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    const std::vector<HWND> after = tooltips();
    ASSERT_EQ(after.size(), before.size() + 1);
    HWND made = nullptr;
    for (HWND w : after)
        if (std::find(before.begin(), before.end(), w) == before.end()) made = w;
    EXPECT_EQ(made, link.tooltip());
    EXPECT_EQ(GetWindow(made, GW_OWNER), form.handle());
    UINT flags = 0;
    EXPECT_EQ(wintest::toolTipText(made, link.handle(), TTM_GETTOOLINFOW, &flags), L"Написать автору");
    EXPECT_TRUE(flags & TTF_SUBCLASS);
}

TEST_F(Toolkit, LinkShowsItsHintAsAMultiLineTooltip) {
    ui::StaticLink link;
    link.create(form, ui::at(10, 10, 80, 14).caption("Murvane Team"));
    link.setHint("Написать автору:\r\nauthor@example.com");
    EXPECT_EQ(wintest::toolTipText(link.tooltip(), link.handle()), L"Написать автору:\r\nauthor@example.com");
}

}  // namespace
