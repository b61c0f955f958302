// "Разные картинки на мониторах" on the real main window, with the shell's
// wallpaper object played by a fake: which picture goes to which monitor and
// through which bitmap file, monitors listed but not attached, device paths
// that change from one object to the next, a shell that refuses a monitor
// half-way, and the menu item that comes and goes with the monitors.
// The desktop and the registry are only recorded, never touched.
#include "support/temp_folder.h"
#include "support/win_desktop_recorder.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/event.h"
#include "win/pictures_test_files.h"
#include "win/started_main_form.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using app::TForm1;
using app::Form1;

namespace {

using platform::widen;
using pictures_test::makeBmp;
using pictures_test::readFile;
using pictures_test::writeFile;

struct FakeMonitor {
    std::string name;
    RECT rect;
    bool attached = true;
};

// The shell's side: the monitors as they are now, and every wallpaper set.
struct FakeShell {
    bool available = true;
    std::vector<FakeMonitor> monitors;
    int failSetAt = -1;  // the SetWallpaper call of an object, counted from 0, that fails
    int made = 0;
    int alive = 0;
    std::vector<std::string> sets;  // "<device path> <file>"
    std::vector<int> positions;     // every SetPosition
    bool refusePosition = false;
};

// One object: its device paths carry the number of the object, as if each
// change found the monitors on other ports.
class FakeDesktopWallpaper : public platform::DesktopWallpaper {
public:
    explicit FakeDesktopWallpaper(FakeShell& shell) : shell_(shell), generation_(++shell.made) { ++shell_.alive; }
    ~FakeDesktopWallpaper() override { --shell_.alive; }

    bool monitorCount(unsigned& count) override {
        count = static_cast<unsigned>(shell_.monitors.size());
        return true;
    }
    bool monitorId(unsigned index, std::string& id) override {
        if (index >= shell_.monitors.size()) return false;
        id = pathOf(shell_.monitors[index]);
        return true;
    }
    platform::MonitorState monitorRect(const std::string& id, RECT& rect) override {
        const FakeMonitor* m = find(id);
        if (!m) return platform::MonitorState::Failed;
        if (!m->attached) return platform::MonitorState::Detached;
        rect = m->rect;
        return platform::MonitorState::Attached;
    }
    bool setWallpaper(const std::string& id, const std::string& file) override {
        if (!find(id) || calls_++ == shell_.failSetAt) return false;
        shell_.sets.push_back(id + " " + file);
        return true;
    }
    bool setPosition(int position) override {
        shell_.positions.push_back(position);
        return !shell_.refusePosition;
    }

private:
    std::string pathOf(const FakeMonitor& m) const { return "\\\\?\\DISPLAY#" + m.name + "#" + std::to_string(generation_); }
    const FakeMonitor* find(const std::string& id) const {
        for (const FakeMonitor& m : shell_.monitors)
            if (pathOf(m) == id) return &m;
        return nullptr;
    }

    FakeShell& shell_;
    int generation_;
    int calls_ = 0;
};

class MonitorServices : public wintest::DesktopServices {
public:
    using wintest::DesktopServices::DesktopServices;

    std::unique_ptr<platform::DesktopWallpaper> desktopWallpaper() override {
        if (!shell.available) return nullptr;
        return std::make_unique<FakeDesktopWallpaper>(shell);
    }
    bool windowMonitorRect(HWND, RECT& rect) override {
        rect = windowMonitor;
        return true;
    }
    std::uint64_t freeDiskSpace(const std::string& folder) override {
        return freeSpace ? freeSpace : RealServices::freeDiskSpace(folder);
    }
    std::uint32_t millisecondsSinceMidnightUtc() override { return clock++; }

    FakeShell shell;
    RECT windowMonitor{0, 0, 1920, 1080};
    std::uint64_t freeSpace = 0;  // 0: the disk's own
    std::uint32_t clock = 45'296'789;
};

constexpr RECT kLeft{0, 0, 1920, 1080};
constexpr RECT kRight{1920, 0, 3840, 1080};
constexpr RECT kPortrait{1920, 0, 3000, 1920};  // turned on its side

class Monitors : public wintest::StartedMainForm<MonitorServices> {
protected:
    void SetUp() override {
        StartedMainForm::SetUp();
        services.shell.monitors = {{"A", kLeft}, {"B", kRight}};
    }
    std::string bitmap(int n) const {
        return exe.path() + (n == 1 ? std::string("murvane.bmp") : "murvane-" + std::to_string(n) + ".bmp");
    }

    // Bitmaps of distinct sizes, wide or tall ("…tall…"), so each file tells
    // which picture it holds.
    void makePictures(const std::vector<std::string>& names) {
        int size = 10;
        for (const std::string& name : names) {
            const bool tall = name.find("tall") != std::string::npos;
            writeFile(pics.path() + name, tall ? makeBmp(4, size) : makeBmp(size, 4));
            ++size;
        }
    }

    // The picture a bitmap file holds; "" when there is no such file.
    std::string pictureIn(const std::string& file) const {
        if (!pictures_test::exists(file)) return "";
        const std::string bytes = readFile(file);
        for (int i = 0; i < form->FLBox.count(); ++i)
            if (readFile(pics.path() + form->FLBox.item(i)) == bytes) return form->FLBox.item(i);
        return "?";
    }

    std::string set(const std::string& monitor, int generation, int n) const {
        return "\\\\?\\DISPLAY#" + monitor + "#" + std::to_string(generation) + " " + bitmap(n);
    }

    // Stores the keys and the switch, then creates the main window.
    void start(std::vector<std::pair<std::string, std::string>> keys, const char* different = "1") {
        startWith(pics.path().substr(0, pics.path().size() - 1), std::move(keys), different);
        services.shell.sets.clear();
        services.wallpapers.clear();
        services.registryWrites.clear();
    }

    // A change from the tray menu, as its dispatcher runs it: the error's text, or "".
    std::string change() {
        return ui::catchEvent([this] { form->N_ChangeClick(&form->N_Change); }).value_or("");
    }

    support::TempFolder pics;
};

TEST_F(Monitors, EachMonitorGetsTheNextPictureInTurnThroughItsOwnBitmap) {
    makePictures({"w1.bmp", "w2.bmp", "w3.bmp", "w4.bmp"});
    start({{"Selected", "0"}});
    ASSERT_TRUE(form->N_Monitors.checked);

    EXPECT_EQ(change(), "");
    EXPECT_EQ(pictureIn(bitmap(1)), "w2.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "w3.bmp");
    const int first = services.shell.made;
    EXPECT_EQ(services.shell.sets, (std::vector<std::string>{set("A", first, 1), set("B", first, 2)}));
    EXPECT_EQ(services.shell.alive, 0) << "released after the change";
    EXPECT_TRUE(services.wallpapers.empty()) << "no single wallpaper for all";
    EXPECT_EQ(services.registryWallpapers(), std::vector<std::string>{bitmap(1)});
    // The list and the preview follow the last picture applied.
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(form->text(), "Murvane  ver 1.1  -  w3.bmp");

    // The next change reads the monitors again, under their new device paths.
    services.shell.sets.clear();
    EXPECT_EQ(change(), "");
    EXPECT_EQ(pictureIn(bitmap(1)), "w4.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "w1.bmp");
    const int second = services.shell.made;
    EXPECT_GT(second, first);
    EXPECT_EQ(services.shell.sets, (std::vector<std::string>{set("A", second, 1), set("B", second, 2)}));
    EXPECT_EQ(form->FLBox.itemIndex(), 0);
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Monitors, APortraitMonitorGetsPortraitPictures) {
    services.shell.monitors = {{"A", kLeft}, {"B", kPortrait}};
    makePictures({"1-wide.bmp", "2-wide.bmp", "3-tall.bmp", "4-wide.bmp", "5-tall.bmp"});
    start({{"Selected", "0"}});

    EXPECT_EQ(change(), "");
    EXPECT_EQ(pictureIn(bitmap(1)), "2-wide.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "3-tall.bmp");
    EXPECT_EQ(change(), "");
    EXPECT_EQ(pictureIn(bitmap(1)), "4-wide.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "5-tall.bmp");

    // At random: distinct pictures, each of its monitor's orientation.
    form->CB_Random.setChecked(true);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(change(), "");
        EXPECT_NE(pictureIn(bitmap(1)).find("wide"), std::string::npos) << pictureIn(bitmap(1));
        EXPECT_NE(pictureIn(bitmap(2)).find("tall"), std::string::npos) << pictureIn(bitmap(2));
    }

    // A list of one orientation serves both monitors.
    DeleteFileW(widen(pics.path() + "3-tall.bmp").c_str());
    DeleteFileW(widen(pics.path() + "5-tall.bmp").c_str());
    start({{"Selected", "0"}});
    EXPECT_EQ(change(), "");
    EXPECT_EQ(pictureIn(bitmap(1)), "2-wide.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "4-wide.bmp");
}

TEST_F(Monitors, AMonitorListedButNotAttachedIsLeftOut) {
    makePictures({"w1.bmp", "w2.bmp", "w3.bmp"});
    services.shell.monitors = {{"A", kLeft}, {"B", kRight, false}, {"C", {-1920, 0, 0, 1080}}};
    start({{"Selected", "-1"}});
    EXPECT_TRUE(form->N_Monitors.visible);

    EXPECT_EQ(change(), "");
    const int g = services.shell.made;
    EXPECT_EQ(services.shell.sets, (std::vector<std::string>{set("A", g, 1), set("C", g, 2)}));
    EXPECT_EQ(pictureIn(bitmap(1)), "w1.bmp");
    EXPECT_EQ(pictureIn(bitmap(2)), "w2.bmp");
    EXPECT_FALSE(pictures_test::exists(bitmap(3)));

    // Only one attached: one bitmap for the desktop, as with one monitor.
    services.shell.monitors = {{"A", kLeft}, {"B", kRight, false}};
    SendMessageW(form->handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    EXPECT_FALSE(form->N_Monitors.visible);
    services.shell.sets.clear();
    EXPECT_EQ(change(), "");
    EXPECT_TRUE(services.shell.sets.empty());
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap(1)});
    EXPECT_EQ(pictureIn(bitmap(1)), "w3.bmp");
}

// The program's own start builds the window first: the shell's object is asked
// at the tick that follows the first paint, once, and not before.
TEST_F(Monitors, WindowFirstAsksForTheMonitorsAtTheTickAfterThePaint) {
    makePictures({"w1.bmp", "w2.bmp"});
    services.shell.monitors = {{"A", kLeft}, {"B", kRight}};
    start({{"Selected", "0"}});
    form.reset();
    Form1 = nullptr;
    services.timerCalls.clear();
    const int made = services.shell.made;
    form = std::make_unique<TForm1>(true);
    Form1 = form.get();
    EXPECT_FALSE(form->N_Monitors.visible);
    EXPECT_EQ(services.shell.made, made) << "no wallpaper object before the window shows";
    std::vector<wintest::TimerCall> once;
    for (const wintest::TimerCall& call : services.timerCalls)
        if (call.set && call.milliseconds == 10) once.push_back(call);
    ASSERT_EQ(once.size(), 1u);
    form->show();
    SendMessageW(once[0].hwnd, WM_TIMER, once[0].id, 0);
    EXPECT_TRUE(form->N_Monitors.visible);
    EXPECT_EQ(services.shell.made, made + 1);
    EXPECT_FALSE(services.timerCalls.back().set) << "the timer stops after its one tick";
    EXPECT_EQ(services.timerCalls.back().hwnd, once[0].hwnd);
    EXPECT_EQ(services.timerCalls.back().id, once[0].id);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(Monitors, WithoutTheShellsObjectOrUncheckedOneBitmapServesAll) {
    makePictures({"w1.bmp", "w2.bmp", "w3.bmp"});
    struct Case {
        const char* what;
        bool available;
        const char* different;
    };
    const Case cases[] = {{"no wallpaper object", false, "1"}, {"unchecked", true, "0"}, {"never stored", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.shell.available = c.available;
        DeleteFileW(widen(bitmap(1)).c_str());
        start({{"Selected", "0"}}, c.different);
        EXPECT_EQ(form->N_Monitors.visible, c.available);
        EXPECT_EQ(change(), "");
        EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap(1)});
        EXPECT_EQ(services.registryWallpapers(), std::vector<std::string>{bitmap(1)});
        EXPECT_EQ(pictureIn(bitmap(1)), "w2.bmp");
        EXPECT_TRUE(services.shell.sets.empty());
        EXPECT_FALSE(pictures_test::exists(bitmap(2)));
        EXPECT_EQ(form->FLBox.itemIndex(), 1);
    }
}

TEST_F(Monitors, AMonitorRefusedHalfWayPutsOnePictureOnAll) {
    makePictures({"w1.bmp", "w2.bmp", "w3.bmp", "w4.bmp"});
    services.shell.monitors = {{"A", kLeft}, {"B", kRight}, {"C", {-1920, 0, 0, 1080}}};
    services.shell.failSetAt = 1;
    start({{"Selected", "-1"}});

    EXPECT_EQ(change(), "") << "nothing more is said than with one bitmap";
    EXPECT_EQ(services.shell.sets.size(), 1u);  // A was changed, B refused, C not asked
    // The single bitmap for every monitor: the selected picture, the last chosen.
    EXPECT_EQ(form->FLBox.itemIndex(), 2);
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap(1)});
    EXPECT_EQ(pictureIn(bitmap(1)), "w3.bmp");
    EXPECT_EQ(services.registryWallpapers().back(), bitmap(1));
    EXPECT_EQ(services.shell.alive, 0);
}

TEST_F(Monitors, APictureThatCannotBeWrittenChangesNoMonitor) {
    writeFile(pics.path() + "a.bmp", makeBmp(12, 4));
    writeFile(pics.path() + "b.jpg", pictures_test::makeJpeg(64, 48));
    writeFile(bitmap(1), "old first");
    writeFile(bitmap(2), "old second");
    services.freeSpace = 1000;  // the JPEG's bitmap does not fit
    start({{"Selected", "-1"}});

    EXPECT_EQ(change(), "Stream write error");
    EXPECT_TRUE(services.shell.sets.empty());
    EXPECT_TRUE(services.wallpapers.empty());
    EXPECT_EQ(readFile(bitmap(1)), "old first") << "the copy already made is not put in place";
    EXPECT_EQ(readFile(bitmap(2)), "old second");
    EXPECT_FALSE(support::temporaryFileLeft(bitmap(1)));
    EXPECT_FALSE(support::temporaryFileLeft(bitmap(2)));
}

TEST_F(Monitors, ATickPassesOverWhatCannotBeReadButNotABitmapThatCannotBeWritten) {
    makePictures({"w1.bmp"});
    writeFile(pics.path() + "w2.jpg", pictures_test::makeJpeg(64, 48));
    // w3: its header gives its side, but the pixels are missing.
    support::BmpFile noPixels;
    noPixels.width = 64;
    noPixels.height = 48;
    const support::Bytes damaged = noPixels.bytes();
    writeFile(pics.path() + "w3.bmp", std::string(damaged.begin(), damaged.end()));
    writeFile(pics.path() + "w4.jpg", pictures_test::makeJpeg(60, 40));
    start({{"Selected", "0"}, {"changetime", "1"}});
    ASSERT_TRUE(form->Timer2.enabled());

    // w2 and w3 were due: w3 cannot be previewed; it is passed over, and the
    // monitors get w2 and w4.
    SendMessageW(form->Timer2.handle(), WM_TIMER, form->Timer2.timerId(), 0);
    EXPECT_EQ(services.shell.sets.size(), 2u);
    EXPECT_EQ(form->changer.history().current()->size(), 2u);
    EXPECT_EQ(form->changer.currentPicture(), form->FLBox.folder() + "\\w2.jpg");
    EXPECT_EQ(form->FLBox.itemIndex(), 3);
    wintest::pump();
    ASSERT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_EQ(wintest::recordedErrors()[0].rfind("Картинка пропущена, её не удалось показать:\n" +
                                                  form->FLBox.folder() + "\\w3.bmp (", 0),
              0u)
        << wintest::recordedErrors()[0];

    // A full disk is not the pictures' fault: the tick's error, nothing passed over.
    services.freeSpace = 1000;
    services.shell.sets.clear();
    wintest::recordedErrors().clear();
    SendMessageW(form->Timer2.handle(), WM_TIMER, form->Timer2.timerId(), 0);
    wintest::pump();
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{"Stream write error"});
    EXPECT_TRUE(services.shell.sets.empty());
    EXPECT_EQ(form->changer.passedOver.size(), 1u);
}

TEST_F(Monitors, PutOnTheDesktopGoesToTheMonitorOfTheWindow) {
    makePictures({"w1.bmp", "w2.bmp"});
    writeFile(bitmap(1), "first stays");
    services.windowMonitor = kRight;
    start({{"Selected", "1"}});

    form->Pan_ChangClick(&form->Pan_Chang);
    const int g = services.shell.made;
    EXPECT_EQ(services.shell.sets, std::vector<std::string>{set("B", g, 2)});
    EXPECT_EQ(pictureIn(bitmap(2)), "w2.bmp");
    EXPECT_EQ(readFile(bitmap(1)), "first stays");
    EXPECT_TRUE(services.wallpapers.empty());

    // Unchecked, the picture goes on every monitor as before.
    form->N_Monitors.checked = false;
    services.shell.sets.clear();
    form->Pan_ChangClick(&form->Pan_Chang);
    EXPECT_TRUE(services.shell.sets.empty());
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap(1)});
    EXPECT_EQ(pictureIn(bitmap(1)), "w2.bmp");
}

TEST_F(Monitors, TheMenuItemsComeAndGoWithTheMonitorsAndTheItemsStateIsSaved) {
    makePictures({"w1.bmp"});
    start({}, nullptr);
    // Every entry, those of a submenu indented by two blanks under it.
    auto builtItems = [&] {
        const platform::Menu built = form->PopMenu.build();
        std::vector<std::pair<std::string, bool>> items;  // caption, checked
        std::function<void(HMENU, const std::string&)> walk = [&](HMENU menu, const std::string& indent) {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                wchar_t text[128] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
                items.emplace_back(indent + platform::narrow(text),
                                   (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
                if (HMENU sub = GetSubMenu(menu, i)) walk(sub, indent + "  ");
            }
        };
        walk(built.get(), "");
        return items;
    };
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(builtItems(), (Items{{"Восстановить", false},
                                   {"Сменить картинку", false},
                                   {"Предыдущая картинка", false},
                                   {"Открыть папку с картинкой", false},
                                   {"Больше не показывать эту картинку", false},
                                   {"Настройки", false},
                                   {"  Разные картинки на мониторах", false},
                                   {"  Картинки из вложенных папок", false},
                                   {"  Горячие клавиши", false},
                                   {"  Не менять во время игр и презентаций", true},
                                   {"  Расположение", false},
                                   {"    Как задано в Windows", true},
                                   {"    Заполнение", false},
                                   {"    По размеру", false},
                                   {"    Растянуть", false},
                                   {"    По центру", false},
                                   {"    Замостить", false},
                                   {"    Расширение", false},
                                   {"", false},
                                   {"Выход", false}}));

    // Choosing the item checks it; the save stores it in a section of its own.
    form->N_Monitors.onClick(&form->N_Monitors);
    EXPECT_TRUE(builtItems()[6].second);
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Monitors]\r\ndifferent=1\r\n"), std::string::npos) << readFile(iniPath());
    form->N_Monitors.onClick(&form->N_Monitors);
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Monitors]\r\ndifferent=0\r\n"), std::string::npos) << readFile(iniPath());

    // One monitor left: the item and "Расширение" go, and come back with the second.
    services.shell.monitors.pop_back();
    SendMessageW(form->handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    EXPECT_EQ(builtItems().size(), 18u);
    services.shell.monitors.push_back({"B", kRight});
    SendMessageW(form->handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(3840, 1080));
    EXPECT_EQ(builtItems().size(), 20u);
    // Chosen, "Расширение" stays in sight with one monitor: the choice is never hidden.
    form->placementItem(pictures::Placement::Span).click();
    services.shell.monitors.pop_back();
    SendMessageW(form->handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    EXPECT_EQ(builtItems().back(), (std::pair<std::string, bool>{"Выход", false}));
    EXPECT_EQ(builtItems()[builtItems().size() - 3], (std::pair<std::string, bool>{"    Расширение", true}));
}

TEST_F(Monitors, ASettingsFileWithoutTheSwitchKeepsWithoutIt) {
    makePictures({"w1.bmp"});
    struct Case {
        const char* stored;
        bool checked;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", false}, {"yes", false}, {"2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        start({}, c.stored);
        EXPECT_EQ(form->N_Monitors.checked, c.checked);
        form->Pan_SaveClick(&form->Pan_Save);
        const std::string text = readFile(iniPath());
        EXPECT_EQ(text.find("[Monitors]") != std::string::npos, c.stored != nullptr) << text;
    }
}

// "Расположение": the placement is set before every picture the program puts
// on the desktop, through the shell's object where there is one, otherwise
// through the registry values the next wallpaper call reads; chosen, it
// places the picture shown now at once. "Как задано в Windows" touches neither.
TEST_F(Monitors, TheChosenPlacementIsSetBeforeEveryPictureAndStoredOnceChosen) {
    using pictures::Placement;
    makePictures({"w1.bmp", "w2.bmp", "w3.bmp"});
    start({{"Selected", "0"}});
    const auto styleWrites = [&](std::size_t from) {
        std::vector<std::string> writes;
        for (std::size_t i = from; i < services.registryWrites.size(); ++i)
            if (services.registryWrites[i].find("|Wallpaper|") == std::string::npos) writes.push_back(services.registryWrites[i]);
        return writes;
    };
    const auto commands = [&] {
        EXPECT_EQ(change(), "");                                         // a picture for every monitor
        form->Pan_ChangClick(&form->Pan_Chang);                          // the selected one on the window's monitor
        form->N_PreviousClick(&form->N_Previous);                        // one put back from the history
        form->perform(app::Command::Set, pics.path() + "w3.bmp");        // a file named
    };
    commands();
    EXPECT_TRUE(services.shell.positions.empty());
    EXPECT_EQ(styleWrites(0), std::vector<std::string>{});
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});

    struct Case {
        Placement placement;
        int position;
    };
    for (const Case c : {Case{Placement::Fill, 4}, Case{Placement::Fit, 3}, Case{Placement::Stretch, 2},
                         Case{Placement::Center, 0}, Case{Placement::Tile, 1}, Case{Placement::Span, 5}}) {
        SCOPED_TRACE(c.position);
        services.shell.positions.clear();
        form->placementItem(c.placement).click();
        EXPECT_EQ(services.shell.positions, std::vector<int>{c.position}) << "the picture shown now, at once";
        EXPECT_EQ(form->placement(), c.placement);
        for (const ui::MenuItem* item : form->N_Placement.items())
            EXPECT_EQ(item->checked, item == &form->placementItem(c.placement)) << item->caption;
        commands();
        EXPECT_EQ(services.shell.positions, std::vector<int>(5, c.position));
    }
    EXPECT_EQ(styleWrites(0), std::vector<std::string>{}) << "the shell took every one";
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Library]\r\nstyle=span\r\n"), std::string::npos) << readFile(iniPath());

    // Without the shell's object: the registry values, then the wallpaper
    // shown now given to the system again, which reads them.
    const std::string key = "HKCU\\Control Panel\\Desktop|";
    const std::vector<std::string> tile = {key + "WallpaperStyle|0|create|noflush", key + "TileWallpaper|1|create|noflush"};
    services.shell.available = false;
    std::size_t mark = services.registryWrites.size();
    services.wallpapers.clear();
    form->placementItem(Placement::Tile).click();
    EXPECT_EQ(styleWrites(mark), tile);
    EXPECT_EQ(services.wallpapers, std::vector<std::string>{bitmap(1)});
    mark = services.registryWrites.size();
    EXPECT_EQ(change(), "");
    const std::vector<std::string> written(services.registryWrites.begin() + static_cast<std::ptrdiff_t>(mark),
                                           services.registryWrites.end());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 2), tile) << "before the wallpaper's own";
    EXPECT_EQ(written[2], key + "Wallpaper|" + bitmap(1) + "|create|noflush");

    // Back to the system's: nothing touched, and the key stays in the file, empty.
    services.shell.available = true;
    services.shell.positions.clear();
    mark = services.registryWrites.size();
    services.wallpapers.clear();
    form->placementItem(Placement::System).click();
    EXPECT_TRUE(services.wallpapers.empty());
    commands();
    EXPECT_TRUE(services.shell.positions.empty());
    EXPECT_EQ(styleWrites(mark), std::vector<std::string>{});
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Library]\r\nstyle=\r\n"), std::string::npos) << readFile(iniPath());

    // A stored text in any letter case, or one that names nothing.
    for (const auto& [stored, placement] : {std::pair<const wchar_t*, Placement>{L"FILL", Placement::Fill},
                                            {L"tile", Placement::Tile}, {L"sideways", Placement::System}}) {
        WritePrivateProfileStringW(L"Library", L"style", stored, widen(iniPath()).c_str());
        Form1 = nullptr;
        form.reset();
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        EXPECT_EQ(form->placement(), placement) << platform::narrow(stored);
    }
}

}  // namespace
