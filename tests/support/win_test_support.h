// Helpers of the in-process tests: the error recorder, a services object that
// watches the calls the window code makes, and message pumping. Scratch
// folders come from support/temp_folder.h.
#pragma once

#include "platform/services.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

// Replaces the application's error box with a list of the reported texts.
void installErrorRecorder();
std::vector<std::string>& recordedErrors();

// Handles every message waiting in this thread's queue.
void pump();

struct TimerCall {
    HWND hwnd;
    UINT_PTR id;
    UINT milliseconds;  // 0 for a kill
    bool set;
};

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};

// The real services, with the executable in a temporary folder and the calls
// to timers, message boxes and links recorded (and not made).
class WatchingServices : public platform::RealServices {
public:
    explicit WatchingServices(std::string exePath) : exePath_(std::move(exePath)) {}

    std::string exeFileName() override { return exePath_; }
    bool setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) override;
    void killTimer(HWND hwnd, UINT_PTR id) override;
    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
    void openLink(HWND owner, const std::string& target) override;

    bool timersAvailable = true;
    // Runs inside messageBox(), while the box would be open.
    std::function<void()> whileBoxOpen;
    std::vector<TimerCall> timerCalls;
    std::vector<MessageBoxCall> boxes;
    std::vector<std::pair<HWND, std::string>> links;

private:
    std::string exePath_;
};

// The watching services with the two Run keys of the autorun entry, the
// machine's and this user's, kept in memory: each holds a value or none, and
// each can be made to answer a write or delete with a failure. Every other key
// is the real registry's.
class RunKeyServices : public WatchingServices {
public:
    using WatchingServices::WatchingServices;

    struct RunKey {
        // Done: the key may be written; otherwise what every write and delete answers.
        platform::RegResult access = platform::RegResult::Done;
        bool holds = false;
        std::string value;
        // "write <value> create|open flush|noflush" and "delete", in order.
        std::vector<std::string> calls;
    };

    RunKey& runKey(platform::RegRoot root) {
        return root == platform::RegRoot::LocalMachine ? machine : user;
    }

    platform::RegResult regWriteString(platform::RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& value, bool create, bool flush) override;
    platform::RegResult regDeleteValue(platform::RegRoot root, const std::string& key,
                                       const std::string& name) override;
    bool regReadString(platform::RegRoot root, const std::string& key, const std::string& name,
                       std::string& value) override;

    RunKey machine;
    RunKey user;

private:
    static bool isRunValue(const std::string& key, const std::string& name);
};

// The process's current directory, put back at the end (the folder list moves it).
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory() {
        wchar_t buffer[MAX_PATH + 1];
        GetCurrentDirectoryW(MAX_PATH + 1, buffer);
        saved_ = buffer;
    }
    ~KeepCurrentDirectory() { SetCurrentDirectoryW(saved_.c_str()); }
    KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
    KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

private:
    std::wstring saved_;
};

// The client area of a window as it paints itself into a memory bitmap
// (WM_PRINTCLIENT): its pixels row by row, and how many pixels of each colour.
std::vector<COLORREF> paintedPixels(HWND hwnd);
std::map<COLORREF, int> paintedColours(HWND hwnd);

// Sends a mouse message with client coordinates.
void mouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0);
// Sends WM_CHAR for each character (ASCII).
void type(HWND hwnd, const std::string& chars);
std::string windowText(HWND hwnd);
// The text a tooltip holds for the tool that is the window tool (a tool of
// TTF_IDISHWND, reported to its parent), read with TTM_GETTEXTW or with
// TTM_GETTOOLINFOW, which also gives the tool's flags; "(no such tool)" when
// the tooltip has no such tool.
std::wstring toolTipText(HWND tooltip, HWND tool, UINT message = TTM_GETTEXTW, UINT* flags = nullptr);

// The screen's DPI in this prefix (96, or 144 in the high-DPI one) and the
// kind of prefix the suite runs in ("russian", "western", "hidpi").
int screenDpi();
std::string prefixKind();
// A length designed at 96 dpi in pixels at the screen's DPI.
int px(int designPixels);
// A rectangle given as left, top, width, height at 96 dpi, as the toolkit
// places it at the screen's DPI: left, top, right, bottom.
RECT pxPlace(int left, int top, int width, int height);
// The height of a line of text in that font.
int lineHeight(HFONT font);

}  // namespace wintest
