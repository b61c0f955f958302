// The command line of the real program: a command handed to the copy that
// runs from the same folder, a command carried out with no copy running (no
// window at any moment, only the selection and the history written), two such
// commands at once, a bad command line, /set outside the folder and through a
// path with Cyrillic letters and blanks.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/text.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::narrow;
using platform::widen;

std::string historyValue(const std::string& ini, const std::string& key) {
    wchar_t buffer[4096] = {};
    const DWORD n = GetPrivateProfileStringW(L"History", widen(key).c_str(), L"<missing>", buffer, 4096,
                                             widen(ini).c_str());
    return narrow(std::wstring(buffer, n));
}

// Three pictures told apart by their sizes, in a folder of their own.
struct Pictures {
    support::TempFolder folder;
    std::vector<std::string> bytes;
    explicit Pictures(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            bytes.push_back(support::makeBmp(4 + static_cast<int>(i), 4 + static_cast<int>(i)));
            e2e::writeFile(folder.file(names[i]), bytes.back());
        }
    }
};

struct Finished {
    DWORD exitCode;
    std::string errors;
    bool windowSeen;  // a visible window, or the program's own application window, at any moment
};

// Runs one command to its end, looking for windows of the process all the while.
Finished runCommand(const std::string& folder, const std::string& arguments) {
    e2e::App command(folder);
    command.start(arguments);
    bool seen = false;
    for (;;) {
        for (HWND w : command.topLevelWindows(false))
            if (IsWindowVisible(w) || e2e::className(w) == "MurvaneApplication") seen = true;
        if (command.waitForExit(5ms)) break;
    }
    return {command.exitCode(), command.errors(), seen};
}

TEST(CommandsE2e, ACommandGoesToTheCopyRunningFromTheSameFolder) {
    support::TempFolder dir;
    Pictures pics({"a.bmp", "b.bmp", "c.bmp"});
    support::TempFolder other;
    const std::string outside = other.file("Мои картинки с пробелом.bmp");
    const std::string outsideBytes = support::makeBmp(9, 3);
    e2e::writeFile(outside, outsideBytes);
    e2e::App first(dir.path());
    e2e::storeValue(first.iniPath(), "fpath", pics.folder.folder());
    e2e::storeValue(first.iniPath(), "Selected", "0");
    e2e::storeValue(first.iniPath(), "hide", "1");
    first.start();
    ASSERT_TRUE(e2e::startedUp(first));
    const HWND list = first.control(IDC_FLBOX);
    const std::string bmp = dir.file("murvane.bmp");

    struct Step {
        const char* arguments;
        int shown;     // the picture of pics on the desktop; -1: the one outside
        int selected;  // the list's selection after the step
    };
    const std::string setOutside = "/set \"" + outside + "\"";
    const Step steps[] = {
        {"/next", 1, 1},
        {"-NEXT", 2, 2},
        {"--previous", 1, 1},
        {"/next", 2, 2},  // forward again through the history
        {setOutside.c_str(), -1, 2},
        {"/previous", 2, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arguments);
        const Finished done = runCommand(dir.path(), step.arguments);
        EXPECT_EQ(done.exitCode, 0u) << done.errors;
        EXPECT_FALSE(done.windowSeen);
        EXPECT_EQ(e2e::readFile(bmp), step.shown < 0 ? outsideBytes : pics.bytes[static_cast<std::size_t>(step.shown)]);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), step.selected);
        EXPECT_TRUE(e2e::samePath(e2e::registryWallpaper(), bmp));
        EXPECT_TRUE(first.running());
    }
    // The window stayed hidden all along.
    EXPECT_FALSE(IsWindowVisible(first.mainWindow()));

    // A failure there: the first copy shows its message, the command ends with 1.
    const Finished failed = runCommand(dir.path(), "/set \"" + other.file("none.bmp") + "\"");
    EXPECT_EQ(failed.exitCode, 1u);
    const e2e::MessageBoxInfo box = first.waitForMessageBox(10s);
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_NE(box.text.find("none.bmp"), std::string::npos) << box.text;
    e2e::dismissMessageBox(box.hwnd);

    // /exit closes it as "Выход" does: the settings and the history are saved.
    const Finished exited = runCommand(dir.path(), "/exit");
    EXPECT_EQ(exited.exitCode, 0u) << exited.errors;
    ASSERT_TRUE(first.waitForExit(20s));
    EXPECT_EQ(e2e::iniValue(first.iniPath(), "Selected"), "2");
    EXPECT_EQ(historyValue(first.iniPath(), "count"), "3");
    EXPECT_EQ(historyValue(first.iniPath(), "3"), outside);
}

TEST(CommandsE2e, WithNoCopyRunningTheCommandIsCarriedOutWithoutAWindow) {
    support::TempFolder dir;
    Pictures pics({"a.bmp", "b.bmp", "c.bmp"});
    e2e::App install(dir.path());  // puts murvane.exe there
    const std::string ini = install.iniPath();
    const std::string settings = "[Option]\r\nautorun=0\r\nrandom=0\r\nmin=33\r\nfpath=" + pics.folder.folder() +
                                 "\r\nSelected=0\r\nSelectedName=a.bmp\r\n; a note of the user\r\n";
    e2e::writeFile(ini, settings);
    e2e::setRegistryWallpaper("before the test");
    const std::string bmp = dir.file("murvane.bmp");

    const Finished next = runCommand(dir.path(), "/next");
    EXPECT_EQ(next.exitCode, 0u) << next.errors;
    EXPECT_FALSE(next.windowSeen);
    EXPECT_EQ(e2e::readFile(bmp), pics.bytes[1]);
    EXPECT_TRUE(e2e::samePath(e2e::registryWallpaper(), bmp));
    // Only the selection and the history were written.
    const std::string expected = "[Option]\r\nautorun=0\r\nrandom=0\r\nmin=33\r\nfpath=" + pics.folder.folder() +
                                 "\r\nSelected=1\r\nSelectedName=b.bmp\r\n; a note of the user\r\n[History]\r\ncount=1\r\n"
                                 "place=1\r\n1=" + pics.folder.file("b.bmp") + "\r\n";
    EXPECT_EQ(e2e::readFile(ini), expected);

    // Back and forward again, across processes: the history is kept in the file.
    struct Step {
        const char* arguments;
        int shown;
        const char* selected;
    };
    for (const Step& step : {Step{"/next", 2, "2"}, Step{"/previous", 1, "1"}, Step{"/next", 2, "2"}, Step{"/next", 0, "0"}}) {
        SCOPED_TRACE(step.arguments);
        const Finished done = runCommand(dir.path(), step.arguments);
        EXPECT_EQ(done.exitCode, 0u) << done.errors;
        EXPECT_FALSE(done.windowSeen);
        EXPECT_EQ(e2e::readFile(bmp), pics.bytes[static_cast<std::size_t>(step.shown)]);
        EXPECT_EQ(e2e::iniValue(ini, "Selected"), step.selected);
    }
    EXPECT_EQ(historyValue(ini, "count"), "3");  // a step forward adds nothing
    EXPECT_EQ(e2e::iniValue(ini, "min"), "33");
}

TEST(CommandsE2e, WithPicturesFromSubfoldersACommandWalksTheWholeTree) {
    // The folder's own picture, then the sub-folders in name order, depth
    // first; a damaged picture is passed over and named once, at the end.
    support::TempFolder dir;
    support::TempFolder pics;
    const std::vector<std::string> tree = {pics.file("а.bmp"), pics.file("Зима\\снег.bmp"),
                                           pics.file("Зима\\Горы\\пик.bmp"), pics.file("лето\\море.bmp")};
    CreateDirectoryW(widen(pics.file("Зима")).c_str(), nullptr);
    CreateDirectoryW(widen(pics.file("Зима\\Горы")).c_str(), nullptr);
    CreateDirectoryW(widen(pics.file("лето")).c_str(), nullptr);
    std::vector<std::string> bytes;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        bytes.push_back(support::makeBmp(4 + static_cast<int>(i), 3));
        e2e::writeFile(tree[i], bytes.back());
    }
    e2e::writeFile(pics.file("Зима\\Горы\\битая.jpg"), "not a JPEG");  // before пик.bmp
    e2e::App install(dir.path());
    const std::string ini = install.iniPath();
    e2e::storeValue(ini, "fpath", pics.folder());
    e2e::storeValue(ini, "Selected", "0");
    const std::string bmp = dir.file("murvane.bmp");

    // Off: the folder's own picture only, as ever.
    Finished done = runCommand(dir.path(), "/next");
    EXPECT_EQ(done.exitCode, 0u) << done.errors;
    EXPECT_EQ(e2e::readFile(bmp), bytes[0]);

    WritePrivateProfileStringW(L"Library", L"subfolders", L"1", widen(ini).c_str());
    struct Step {
        int shown;
        bool passedOver;  // the damaged picture is named
    };
    for (const Step step : {Step{1, false}, Step{2, true}, Step{3, false}, Step{0, false}}) {
        SCOPED_TRACE(tree[static_cast<std::size_t>(step.shown)]);
        done = runCommand(dir.path(), "/next");
        EXPECT_EQ(done.exitCode, 0u) << done.errors;
        EXPECT_FALSE(done.windowSeen);
        EXPECT_EQ(e2e::readFile(bmp), bytes[static_cast<std::size_t>(step.shown)]);
        EXPECT_EQ(historyValue(ini, historyValue(ini, "place")), tree[static_cast<std::size_t>(step.shown)]);
        EXPECT_EQ(done.errors.find("битая.jpg") != std::string::npos, step.passedOver) << done.errors;
    }
    // The list's selection stays on the folder's own picture.
    EXPECT_EQ(e2e::iniValue(ini, "Selected"), "0");
}

TEST(CommandsE2e, TwoCommandsAtOnceTakeTheirTurns) {
    support::TempFolder dir;
    Pictures pics({"a.bmp", "b.bmp", "c.bmp"});
    e2e::App one(dir.path());
    e2e::App two(dir.path());
    e2e::storeValue(one.iniPath(), "fpath", pics.folder.folder());
    e2e::storeValue(one.iniPath(), "Selected", "0");
    one.start("/next");
    two.start("/next");
    ASSERT_TRUE(one.waitForExit(30s));
    ASSERT_TRUE(two.waitForExit(30s));
    EXPECT_EQ(one.exitCode(), 0u) << one.errors();
    EXPECT_EQ(two.exitCode(), 0u) << two.errors();
    // One after the other: two steps, each saved before the next was read.
    EXPECT_EQ(e2e::iniValue(one.iniPath(), "Selected"), "2");
    EXPECT_EQ(historyValue(one.iniPath(), "count"), "2");
    EXPECT_EQ(e2e::readFile(dir.file("murvane.bmp")), pics.bytes[2]);
}

TEST(CommandsE2e, ABadCommandLineListsTheCommandsAndChangesNothing) {
    support::TempFolder dir;
    Pictures pics({"a.bmp"});
    e2e::App install(dir.path());
    e2e::storeValue(install.iniPath(), "fpath", pics.folder.folder());
    const std::string settings = e2e::readFile(install.iniPath());
    struct Case {
        const char* arguments;
        const char* named;  // what the message names
        DWORD exitCode;
    };
    for (const Case& c : {Case{"/bogus", "/bogus", 2}, Case{"/set", "/set", 2}, Case{"/next please", "please", 2},
                          Case{"/previous", "Нет предыдущей картинки", 1}}) {
        SCOPED_TRACE(c.arguments);
        const Finished done = runCommand(dir.path(), c.arguments);
        EXPECT_EQ(done.exitCode, c.exitCode);
        EXPECT_FALSE(done.windowSeen);
        const std::string told = done.errors;
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        if (c.exitCode == 2) {
            for (const char* listed : {"/next", "/previous", "/random", "/show", "/exit", "/set FILE"})
                EXPECT_NE(told.find(listed), std::string::npos) << listed;
        }
        EXPECT_EQ(e2e::readFile(install.iniPath()), settings);
        EXPECT_FALSE(e2e::fileExists(dir.file("murvane.bmp")));
    }
}

TEST(CommandsE2e, SetTakesAPictureFromAnywhereAndSelectsOneOfTheFolder) {
    support::TempFolder dir;
    Pictures pics({"a.bmp", "фото с пробелом.bmp"});
    support::TempFolder elsewhere;
    const std::string outside = elsewhere.file("Другая папка с пробелом.bmp");
    const std::string outsideBytes = support::makeBmp(7, 2);
    e2e::writeFile(outside, outsideBytes);
    e2e::App install(dir.path());
    const std::string ini = install.iniPath();
    e2e::storeValue(ini, "fpath", pics.folder.folder());
    e2e::storeValue(ini, "Selected", "0");
    const std::string bmp = dir.file("murvane.bmp");

    // Outside the folder: on the desktop, and the selection stays.
    Finished done = runCommand(dir.path(), "/set \"" + outside + "\"");
    EXPECT_EQ(done.exitCode, 0u) << done.errors;
    EXPECT_EQ(e2e::readFile(bmp), outsideBytes);
    EXPECT_EQ(e2e::iniValue(ini, "Selected"), "0");
    EXPECT_EQ(historyValue(ini, "1"), outside);

    // In the folder, named from the folder itself: it becomes the selection.
    done = runCommand(dir.path(), "-set \"" + pics.folder.file("фото с пробелом.bmp") + "\"");
    EXPECT_EQ(done.exitCode, 0u) << done.errors;
    EXPECT_EQ(e2e::readFile(bmp), pics.bytes[1]);
    EXPECT_EQ(e2e::iniValue(ini, "Selected"), "1");
    EXPECT_EQ(e2e::iniValue(ini, "SelectedName"), "фото с пробелом.bmp");

    // A file that is not there, or no picture: 1, and nothing changes.
    e2e::writeFile(elsewhere.file("notes.txt"), "just text");
    for (const std::string& file : {elsewhere.file("none.bmp"), elsewhere.file("notes.txt")}) {
        done = runCommand(dir.path(), "/set \"" + file + "\"");
        EXPECT_EQ(done.exitCode, 1u) << file;
        EXPECT_NE(done.errors, "") << file;
        EXPECT_EQ(e2e::readFile(bmp), pics.bytes[1]);
    }
}

// A combination pressed as the user presses it (the system's input, not a
// message to a window): the program's global keys change the picture.
void pressCombination(WORD key) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs, key](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (vk == key ? KEYEVENTF_EXTENDEDKEY : 0);
        inputs.push_back(input);
    };
    add(VK_CONTROL, false), add(VK_MENU, false), add(key, false);
    add(key, true), add(VK_MENU, true), add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST(CommandsE2e, TheGlobalKeysChangeThePicture) {
    support::TempFolder dir;
    Pictures pics({"a.bmp", "b.bmp", "c.bmp"});
    e2e::App app(dir.path());
    e2e::storeValue(app.iniPath(), "fpath", pics.folder.folder());
    e2e::storeValue(app.iniPath(), "Selected", "0");
    WritePrivateProfileStringW(L"Keys", L"enabled", L"1", widen(app.iniPath()).c_str());
    app.start();
    ASSERT_TRUE(e2e::startedUp(app));
    const HWND main = app.mainWindow();
    ASSERT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }, 10s));
    // The program's window has the keyboard focus, as after a click on it.
    SetForegroundWindow(main);
    const std::string bmp = dir.file("murvane.bmp");
    struct Press {
        WORD key;
        int shown;
    };
    for (const Press press : {Press{VK_NEXT, 1}, Press{VK_NEXT, 2}, Press{VK_PRIOR, 1}}) {
        SCOPED_TRACE(press.key == VK_NEXT ? "Ctrl+Alt+PageDown" : "Ctrl+Alt+PageUp");
        pressCombination(press.key);
        EXPECT_TRUE(e2e::waitUntil(
            [&] { return e2e::readFile(bmp) == pics.bytes[static_cast<std::size_t>(press.shown)]; }, 10s));
    }
    EXPECT_EQ(app.waitForMessageBox(0ms).hwnd, nullptr);
    e2e::pressKey(main, VK_ESCAPE);
    ASSERT_TRUE(app.waitForExit(20s));
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "Selected"), "1");
}

}  // namespace
