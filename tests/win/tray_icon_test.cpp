// The tray icon on its own: what it hands the shell, the mouse rules driven by
// its private message, the tooltip, a refused icon and a re-made notification area.
#include "ui/tray_icon.h"

#include "app/resource.h"
#include "platform/text.h"
#include "support/wait.h"
#include "support/win_test_support.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct NotifyCall {
    DWORD message;
    HWND hwnd;
    UINT id;
    UINT flags;
    UINT callbackMessage;
    HICON icon;
    std::wstring tip;
};

// Records every Shell_NotifyIcon call instead of making it; refuses the next
// `refuse` calls.
class TrayServices : public wintest::WatchingServices {
public:
    TrayServices() : WatchingServices("C:\\murvane\\murvane.exe") {}

    bool notifyIcon(DWORD message, NOTIFYICONDATAW& data) override {
        calls.push_back({message, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage, data.hIcon, data.szTip});
        if (refuse > 0) {
            --refuse;
            return false;
        }
        return true;
    }

    int count(DWORD message) const {
        int n = 0;
        for (const NotifyCall& c : calls) n += c.message == message ? 1 : 0;
        return n;
    }

    std::vector<NotifyCall> calls;
    int refuse = 0;
};

struct MenuShown {
    POINT at;
    HWND owner;
    HWND captureWhileOpen;
};

class TrayIcon : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::recordedErrors().clear();
        ui::FormArgs args;
        args.clientWidth = 200;
        args.clientHeight = 100;
        args.caption = "owner";
        owner.create(args);
        restore.caption = "Восстановить";
        restore.isDefault = true;
        restore.onClick = [this](ui::Component*) { ++restored; };
        change.caption = "Сменить картинку";
        separator.caption = "-";
        menu.add(restore);
        menu.add(change);
        menu.add(separator);
        tray = std::make_unique<ui::TrayIcon>();
        tray->popupMenu = &menu;
        tray->menuTracker = [this](ui::PopupMenu& shown, POINT at, HWND ownerWindow) -> ui::MenuItem* {
            EXPECT_EQ(&shown, &menu);
            menus.push_back({at, ownerWindow, GetCapture()});
            return choose;
        };
        tray->create(owner, IDI_MURVANE);
    }

    void TearDown() override { wintest::recordedErrors().clear(); }

    // A mouse action over the icon, as the shell reports it.
    void shell(UINT mouseMessage) {
        SendMessageW(tray->handle(), ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId, mouseMessage);
    }

    TrayServices services;
    platform::ScopedServices installed{services};
    ui::Form owner;
    ui::MenuItem restore, change, separator;
    ui::PopupMenu menu;
    std::unique_ptr<ui::TrayIcon> tray;
    std::vector<MenuShown> menus;
    ui::MenuItem* choose = nullptr;
    int restored = 0;
};

TEST_F(TrayIcon, IsAddedWithItsWindowImageAndEmptyTooltipAndRemovedAtTheEnd) {
    ASSERT_EQ(services.calls.size(), 1u);
    const NotifyCall& add = services.calls[0];
    EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.hwnd, tray->handle());
    EXPECT_EQ(add.id, ui::TrayIcon::kIconId);
    EXPECT_EQ(add.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.callbackMessage, ui::TrayIcon::kCallbackMessage);
    EXPECT_EQ(add.tip, L"");
    ASSERT_NE(add.icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(add.icon, &info));
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    // The small-icon size: 16 x 16 at 96 dpi, 24 x 24 at 144.
    EXPECT_EQ(mask.bmWidth, wintest::px(16));
    EXPECT_EQ(info.hbmColor ? mask.bmHeight : mask.bmHeight / 2, wintest::px(16));
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // The window is never shown, and answers whether the shell holds the icon.
    HWND window = tray->handle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(SendMessageW(window, ui::TrayIcon::kQueryAdded, 0, 0), 1);

    tray.reset();
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(services.calls[1].hwnd, window);
    EXPECT_EQ(services.calls[1].id, ui::TrayIcon::kIconId);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(TrayIcon, MouseRules) {
    struct Case {
        const char* name;
        std::vector<UINT> messages;
        int menus;
        int restored;
    };
    const Case cases[] = {
        {"right press and release", {WM_RBUTTONDOWN, WM_RBUTTONUP}, 1, 0},
        {"right release without a press", {WM_RBUTTONUP}, 0, 0},
        {"right double-click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}, 1, 0},
        {"left press, right release", {WM_LBUTTONDOWN, WM_RBUTTONUP}, 0, 0},
        {"left single click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 0, 0},
        {"left double-click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 0, 1},
        {"middle click and double-click", {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP}, 0, 0},
        {"movement", {WM_MOUSEMOVE, WM_MOUSEMOVE}, 0, 0},
        {"two right clicks", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus.clear();
        restored = 0;
        for (UINT m : c.messages) shell(m);
        EXPECT_EQ(static_cast<int>(menus.size()), c.menus);
        EXPECT_EQ(restored, c.restored);
    }
    // A message for another icon of the window is not ours.
    SendMessageW(tray->handle(), ui::TrayIcon::kCallbackMessage, ui::TrayIcon::kIconId + 1, WM_LBUTTONDBLCLK);
    EXPECT_EQ(restored, 0);
}

TEST_F(TrayIcon, MenuOpensWhereTheMouseIsAtTheReleaseAndCancelsTheMouseMode) {
    owner.show();
    SetActiveWindow(owner.handle());
    SetCapture(owner.handle());
    ASSERT_EQ(GetCapture(), owner.handle());

    // The pointer is the display's: the system may report the old place for a
    // while after a move, so each move is repeated until it is reported.
    const auto putCursor = [](int x, int y) {
        return support::waitUntil([x, y] {
            POINT at{};
            if (GetCursorPos(&at) && at.x == x && at.y == y) return true;
            SetCursorPos(x, y);
            return false;
        });
    };
    ASSERT_TRUE(putCursor(100, 120));
    shell(WM_RBUTTONDOWN);
    ASSERT_TRUE(putCursor(300, 250));
    shell(WM_RBUTTONUP);

    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].at.x, 300);
    EXPECT_EQ(menus[0].at.y, 250);
    EXPECT_EQ(menus[0].owner, tray->handle());
    EXPECT_EQ(menus[0].captureWhileOpen, nullptr);
}

TEST_F(TrayIcon, ChosenItemRunsAfterTheMenuAndItsErrorIsReported) {
    int runs = 0;
    change.onClick = [&](ui::Component*) {
        ++runs;
        EXPECT_EQ(menus.size(), 1u);  // the menu was shown and is gone
        throw std::runtime_error("Picture failed");
    };
    choose = &change;
    shell(WM_RBUTTONDOWN);
    shell(WM_RBUTTONUP);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{"Picture failed"});

    // The icon goes on.
    choose = nullptr;
    shell(WM_RBUTTONDOWN);
    shell(WM_RBUTTONUP);
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_EQ(runs, 1);
}

TEST_F(TrayIcon, DoubleClickTakesTheFirstEnabledDefaultItem) {
    int changed = 0;
    change.onClick = [&](ui::Component*) { ++changed; };
    change.isDefault = true;
    restore.enabled = false;
    shell(WM_LBUTTONDBLCLK);
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(changed, 1);

    change.enabled = false;
    shell(WM_LBUTTONDBLCLK);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(menus.empty());
}

TEST_F(TrayIcon, SubmenusHoldTheirItemsAndRadioItemsShowTheOneChosen) {
    ui::MenuItem options("Настройки"), keys("Горячие клавиши"), hidden("Скрытый"), placement("Расположение");
    ui::MenuItem system("Как задано в Windows"), fill("Заполнение"), center("По центру");
    keys.checked = true;
    hidden.visible = false;
    for (ui::MenuItem* item : {&system, &fill, &center}) {
        item->radio = true;
        placement.add(*item);
    }
    placement.checkRadio(system);
    placement.checkRadio(fill);
    EXPECT_FALSE(system.checked);
    EXPECT_TRUE(fill.checked);
    options.add(keys);
    options.add(hidden);
    options.add(placement);
    menu.add(options);

    // Commands depth first: restore 1, change 2, separator 3, options 4, keys 5,
    // hidden 6, placement 7, system 8, fill 9, center 10.
    const std::vector<ui::MenuItem*> byCommand = {&restore, &change, &separator, &options, &keys,
                                                  &hidden,  &placement, &system, &fill, &center};
    for (std::size_t i = 0; i < byCommand.size(); ++i)
        EXPECT_EQ(menu.itemOf(static_cast<UINT>(i + 1)), byCommand[i]) << "command " << i + 1;
    EXPECT_EQ(menu.itemOf(0), nullptr);
    EXPECT_EQ(menu.itemOf(static_cast<UINT>(byCommand.size() + 1)), nullptr);

    struct Entry {
        std::wstring caption;
        UINT id;
        UINT type;   // MFT_* of interest
        UINT state;  // MFS_CHECKED, MFS_DEFAULT
        bool opens;  // holds a submenu
    };
    const auto entries = [](HMENU m) {
        std::vector<Entry> out;
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            wchar_t text[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 64;
            GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &info);
            out.push_back({text, info.wID, info.fType & (MFT_SEPARATOR | MFT_RADIOCHECK),
                           info.fState & (MFS_CHECKED | MFS_DEFAULT), info.hSubMenu != nullptr});
        }
        return out;
    };
    const auto same = [](const std::vector<Entry>& got, const std::vector<Entry>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(platform::narrow(want[i].caption));
            EXPECT_EQ(got[i].caption, want[i].caption);
            EXPECT_EQ(got[i].id, want[i].id);
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].state, want[i].state);
            EXPECT_EQ(got[i].opens, want[i].opens);
        }
    };
    const platform::Menu built = menu.build();
    same(entries(built.get()), {{L"Восстановить", 1, 0, MFS_DEFAULT, false},
                                {L"Сменить картинку", 2, 0, 0, false},
                                {L"", 3, MFT_SEPARATOR, 0, false},
                                {L"Настройки", 4, 0, 0, true}});
    HMENU sub = GetSubMenu(built.get(), 3);
    same(entries(sub), {{L"Горячие клавиши", 5, 0, MFS_CHECKED, false}, {L"Расположение", 7, 0, 0, true}});
    same(entries(GetSubMenu(sub, 1)), {{L"Как задано в Windows", 8, MFT_RADIOCHECK, 0, false},
                                       {L"Заполнение", 9, MFT_RADIOCHECK, MFS_CHECKED, false},
                                       {L"По центру", 10, MFT_RADIOCHECK, 0, false}});
}

TEST_F(TrayIcon, TheKeyboardReachesAnItemInASubmenuOfTheSystemsMenu) {
    ui::MenuItem options("Настройки"), first("Первый"), second("Второй");
    int chosen = 0;
    second.radio = true;
    second.onClick = [&](ui::Component* sender) {
        EXPECT_EQ(sender, &second);
        ++chosen;
    };
    options.add(first);
    options.add(second);
    menu.add(options);
    tray->menuTracker = nullptr;  // the system's own menu
    owner.show();
    // Once the menu is up (a timer's tick comes through the menu's own loop),
    // the keys go to it as the keyboard's would: up to the last item, right
    // into its submenu, down to its second, Enter. Should the menu still be
    // up two seconds later, Escapes close it, so the test cannot hang.
    static int ticksWithMenu;
    ticksWithMenu = 0;
    const TIMERPROC pressKeys = [](HWND, UINT, UINT_PTR, DWORD) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (!menu || !IsWindowVisible(menu)) return;
        const auto press = [menu](UINT key) {
            // With its scan code, so that Enter makes the character that chooses.
            const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
            PostMessageW(menu, WM_KEYDOWN, key, 1 | scan);
            PostMessageW(menu, WM_KEYUP, key, 1 | scan | (LPARAM{3} << 30));
        };
        if (ticksWithMenu == 0)
            for (UINT key : {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}) press(key);
        if (++ticksWithMenu > 40) press(VK_ESCAPE);
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressKeys);
    ASSERT_NE(timer, 0u);
    shell(WM_RBUTTONDOWN);
    shell(WM_RBUTTONUP);
    KillTimer(nullptr, timer);
    EXPECT_EQ(chosen, 1);
    MSG left{};
    while (PeekMessageW(&left, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

TEST_F(TrayIcon, TooltipIsTheFirst63CharactersOfTheHint) {
    // 70 Cyrillic characters: 140 bytes of UTF-8.
    std::string hint = "Murvane  ver 1.1  -  ";
    while (platform::widen(hint).size() < 70) hint += "ж";
    tray->setHint(hint);
    ASSERT_EQ(services.calls.size(), 2u);
    const NotifyCall& modify = services.calls[1];
    EXPECT_EQ(modify.message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(modify.hwnd, tray->handle());
    EXPECT_EQ(modify.flags & NIF_TIP, static_cast<UINT>(NIF_TIP));
    EXPECT_EQ(modify.tip, platform::widen(hint).substr(0, 63));
    EXPECT_EQ(wintest::windowText(tray->handle()), platform::narrow(modify.tip));

    // Exactly 63 characters are kept whole; a character beyond the BMP counts once.
    std::string exact(62, 'a');
    exact += "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    tray->setHint(exact + "tail");
    EXPECT_EQ(services.calls.back().tip, platform::widen(exact));

    tray->setHint("Murvane  ver 1.1");
    EXPECT_EQ(services.calls.back().tip, L"Murvane  ver 1.1");
}

TEST_F(TrayIcon, SameHintAgainChangesNothing) {
    tray->setHint("");  // the hint it starts with
    EXPECT_EQ(services.calls.size(), 1u);
    tray->setHint("Murvane  ver 1.1");
    tray->setHint("Murvane  ver 1.1");
    EXPECT_EQ(services.count(NIM_MODIFY), 1);
    tray->setHint("Murvane  ver 1.1  -  a.jpg");
    EXPECT_EQ(services.count(NIM_MODIFY), 2);
}

TEST_F(TrayIcon, RefusedIconIsAddedAtTheNextHintChange) {
    tray.reset();
    services.calls.clear();
    services.refuse = 1;
    tray = std::make_unique<ui::TrayIcon>();
    tray->create(owner, IDI_MURVANE);
    EXPECT_FALSE(tray->added());
    EXPECT_EQ(SendMessageW(tray->handle(), ui::TrayIcon::kQueryAdded, 0, 0), 0);
    EXPECT_TRUE(wintest::recordedErrors().empty());

    tray->setHint("Murvane  ver 1.1");
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[1].tip, L"Murvane  ver 1.1");
    EXPECT_TRUE(tray->added());
    EXPECT_EQ(SendMessageW(tray->handle(), ui::TrayIcon::kQueryAdded, 0, 0), 1);

    tray->setHint("other");
    EXPECT_EQ(services.calls.back().message, static_cast<DWORD>(NIM_MODIFY));
}

TEST_F(TrayIcon, ARefusedIconIsRemovedAtTheEndAllTheSame) {
    // A shell that timed out may have taken the icon although it said no.
    tray.reset();
    services.calls.clear();
    services.refuse = 1;
    tray = std::make_unique<ui::TrayIcon>();
    tray->create(owner, IDI_MURVANE);
    ASSERT_FALSE(tray->added());
    HWND window = tray->handle();
    tray.reset();
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(services.calls[1].hwnd, window);
}

// Left for later: no window and nothing reaches the shell until add() makes
// the window and hands the shell the icon with the hint set meanwhile, once;
// an icon never handed over is not removed either.
TEST_F(TrayIcon, LeftForLaterReachesTheShellOnlyAtAddWithTheHintSetMeanwhile) {
    services.calls.clear();
    auto later = std::make_unique<ui::TrayIcon>();
    later->create(owner, IDI_MURVANE, ui::TrayIcon::Adding::Later);
    later->setHint("Murvane  ver 1.1");
    EXPECT_EQ(later->handle(), nullptr);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(later->added());

    later->add();
    ASSERT_NE(later->handle(), nullptr);
    EXPECT_EQ(SendMessageW(later->handle(), ui::TrayIcon::kQueryAdded, 0, 0), 1);
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[0].hwnd, later->handle());
    EXPECT_EQ(services.calls[0].tip, L"Murvane  ver 1.1");
    EXPECT_NE(services.calls[0].icon, nullptr);
    EXPECT_TRUE(later->added());
    EXPECT_EQ(wintest::windowText(later->handle()), "Murvane  ver 1.1");
    later->add();
    EXPECT_EQ(services.calls.size(), 1u);
    later->setHint("Murvane  ver 1.1  -  a.jpg");
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[1].message, static_cast<DWORD>(NIM_MODIFY));

    services.calls.clear();
    auto never = std::make_unique<ui::TrayIcon>();
    never->create(owner, IDI_MURVANE, ui::TrayIcon::Adding::Later);
    never.reset();
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(TrayIcon, ComesBackWhenTheShellMakesItsNotificationAreaAnew) {
    tray->setHint("Murvane  ver 1.1");
    services.calls.clear();
    SendMessageW(tray->handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[0].tip, L"Murvane  ver 1.1");
    EXPECT_EQ(services.calls[0].callbackMessage, ui::TrayIcon::kCallbackMessage);
    EXPECT_NE(services.calls[0].icon, nullptr);
}

TEST_F(TrayIcon, AShellThatStillHoldsTheIconGetsItModifiedInstead) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    tray->setHint("Murvane  ver 1.1");
    services.calls.clear();
    services.refuse = 1;  // the add: the shell has the icon already
    SendMessageW(tray->handle(), taskbarCreated, 0, 0);
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(services.calls[1].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(services.calls[1].tip, L"Murvane  ver 1.1");
    EXPECT_EQ(services.calls[1].flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_TRUE(tray->added());

    // The hint goes on following the caption.
    tray->setHint("Murvane  ver 1.1  -  a.jpg");
    EXPECT_EQ(services.calls.back().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(services.calls.back().tip, L"Murvane  ver 1.1  -  a.jpg");

    // A shell that refuses both: the icon counts as absent, the next hint tries
    // again, and the end removes it whatever the shell said.
    services.refuse = 2;
    SendMessageW(tray->handle(), taskbarCreated, 0, 0);
    EXPECT_FALSE(tray->added());
    tray->setHint("Murvane  ver 1.1  -  b.jpg");
    EXPECT_EQ(services.calls.back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(tray->added());
    services.calls.clear();
    tray.reset();
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0].message, static_cast<DWORD>(NIM_DELETE));
}

// The image Windows picks from the program's icon for each size it asks for
// (the tray's small icon at 100 % to 250 %, the window's and the taskbar's
// large one, Explorer's largest): one drawn at that size, in 32-bit colour,
// never a 16-colour one enlarged.
TEST(ProgramIcon, HasATrueColourImageForEverySizeWindowsAsks) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(IDI_MURVANE), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(directory, nullptr);
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(size);
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0);
        HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
        ASSERT_NE(image, nullptr);
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(self, image)));
        ASSERT_GE(SizeofResource(self, image), 40u);
        if (std::memcmp(bytes, "\x89PNG", 4) == 0) {
            // width and height big-endian at 16 and 20; bit depth 8 and colour type 6 (RGBA)
            const auto at = [bytes](int i) { return (bytes[i] << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]; };
            EXPECT_EQ(at(16), size);
            EXPECT_EQ(at(20), size);
            EXPECT_EQ(bytes[24], 8);
            EXPECT_EQ(bytes[25], 6);
        } else {
            BITMAPINFOHEADER header;
            std::memcpy(&header, bytes, sizeof header);
            EXPECT_EQ(header.biWidth, size);
            EXPECT_EQ(header.biHeight, 2 * size);  // the colours and the mask
            EXPECT_EQ(header.biBitCount, 32);
        }
    }
}

}  // namespace
