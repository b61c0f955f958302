// Out-of-process driver for murvane.exe: starts the real program in a folder of
// its own, finds its windows and controls, clicks and types through window
// messages, reads texts and states, and closes it.
#pragma once

#include "support/temp_folder.h"
#include "support/wait.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The shared test helpers the driver and its tests work with.
using support::fileExists;
using support::readFile;
using support::waitUntil;
using support::writeFile;

// Folder of the running test executable, ending in a backslash.
std::string testExeFolder();

// Reads a key of the settings file the way the program does.
std::string iniValue(const std::string& iniPath, const std::string& key, const std::string& def = "<missing>");
// Writes a key of the settings file's [Option] section, as an earlier run would have.
void storeValue(const std::string& iniPath, const std::string& key, const std::string& value);

// This user's wallpaper in the registry ("Control Panel\Desktop", Wallpaper);
// "<none>" when there is none.
std::string registryWallpaper();
void setRegistryWallpaper(const std::string& value);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
};

class App {
public:
    // Copies murvane.exe from the test executable's folder into folder, unless
    // it is there already (another App started from the same folder).
    explicit App(const std::string& folder);
    ~App();  // kills the process if it still runs
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const std::string& folder() const { return folder_; }
    std::string exePath() const { return folder_ + "murvane.exe"; }
    std::string iniPath() const { return folder_ + "Murvane.ini"; }

    void start();
    // Starts the program with a command line after its name and its standard
    // error into a pipe, so that what it tells the user can be read.
    void start(const std::string& arguments);
    // What the program wrote to its standard error; read once it has ended.
    std::string errors();
    bool running() const;
    // Waits for the process to end; false on timeout.
    bool waitForExit(std::chrono::milliseconds timeout);
    DWORD exitCode() const;
    void kill();

    // The main window, visible or not.
    HWND mainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // A child of the main window by control id.
    HWND control(int id);
    // The first message box the program shows, or null after the timeout.
    MessageBoxInfo waitForMessageBox(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Every visible top-level window of the process.
    std::vector<HWND> topLevelWindows(bool visibleOnly) const;
    DWORD processId() const { return pi_.dwProcessId; }

private:
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HANDLE errorsRead_ = nullptr;
    HWND main_ = nullptr;
};

// Waits until the start-up routine of the program has run: it gives the tray
// icon its hint.
bool startedUp(const App& app);
// Two paths that name the same file, letter case aside.
bool samePath(const std::string& a, const std::string& b);

std::string windowText(HWND hwnd);
std::string className(HWND hwnd);
RECT clientRectOf(HWND hwnd);
// A length designed at 96 dpi in device pixels at the screen's DPI (the
// driver sees the program's windows in device pixels, as the program does).
int px(int designPixels);
bool isChecked(HWND checkBox);

// Left click in the middle of a control, by posted mouse messages.
void click(HWND hwnd);
// Presses a key in the window (WM_KEYDOWN / WM_KEYUP).
void pressKey(HWND hwnd, WORD vk);
// Presses OK in a message box and waits until it is gone.
void dismissMessageBox(HWND box);

}  // namespace e2e
