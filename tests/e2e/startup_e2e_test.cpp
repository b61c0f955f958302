// The real program from the outside: its main window, the settings it reads at
// start and writes at every close, the autorun entry, and the error message.
#include "e2e/driver.h"
#include "support/window_place.h"

#include "app/control_ids.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::widen;

const char kTitle[] = "Murvane  ver 1.1";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Returns false when the key can't be opened, the value is absent, or the value is not REG_SZ. In
// those cases `value` keeps whatever it held before, so the messages streamed after a failed read
// show the caller's earlier contents.
bool readRunValue(HKEY root, std::string& value) {
    HKEY key;
    if (RegOpenKeyExW(root, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    wchar_t buffer[1024];
    // `bytes` starts as the buffer's size in bytes (2048), not its count of wide characters. A
    // stored string larger than that makes the query fail, and the function then reports no entry.
    DWORD bytes = sizeof buffer, type = 0;
    LONG rc = RegQueryValueExW(key, L"Murvane", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
    value = platform::narrow(buffer);
    return true;
}

// An ASSERT inside a void helper returns only from this helper, so the calling test goes on after
// a failed create.
void writeUserRunValue(const std::string& value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring data = widen(value);
    // The size includes the terminating null: a 5-character string is stored as (5 + 1) * 2 = 12
    // bytes.
    RegSetValueExW(key, L"Murvane", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// This user's entry is removed at the end, whatever the test left there.
struct RemoveUserRunValue {
    // The result is ignored, so a test that left no entry behind still ends quietly.
    ~RemoveUserRunValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Murvane"); }
};

// The machine's Run key deleted while this lives, then made again with every
// value it held, whichever way the test ends.
class MachineRunKeyAway {
public:
    // Copies every value of the machine's Run key before deleting the key. If the key can't be
    // opened, nothing is copied and deleted_ stays false, so the destructor leaves the registry as
    // it is.
    MachineRunKeyAway() {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        for (DWORD i = 0;; ++i) {
            wchar_t name[16384];
            DWORD nameLength = 16384, type = 0, bytes = 0;
            // This first call passes no data buffer. It only learns the value's size in `bytes`,
            // and `nameLength` comes back as the name's length without its null.
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
            Value value{std::wstring(name, nameLength), type, std::vector<BYTE>(bytes)};
            // The returned length leaves out the null, so passing it back unchanged would leave no
            // room for the terminator. The capacity is restored before the second call.
            nameLength = 16384;
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, value.data.data(), &bytes) != ERROR_SUCCESS)
                break;
            // Trims the buffer to the size the second call actually returned.
            value.data.resize(bytes);
            values_.push_back(std::move(value));
        }
        RegCloseKey(key);
        // RegDeleteKeyW removes only a key without subkeys. If it fails for that reason or for
        // lack of rights, deleted_ stays false.
        deleted_ = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRunKey) == ERROR_SUCCESS;
    }
    // Runs only when this object deleted the key. It recreates the key and writes back the saved
    // values in enumeration order.
    ~MachineRunKeyAway() {
        if (!deleted_) return;
        HKEY key;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        for (const Value& value : values_)
            RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
    }
    // Copying is disabled so that a single object owns the restore of the one deleted key.
    MachineRunKeyAway(const MachineRunKeyAway&) = delete;
    MachineRunKeyAway& operator=(const MachineRunKeyAway&) = delete;
    bool deleted() const { return deleted_; }

private:
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<Value> values_;
    bool deleted_ = false;
};

// Closes the program with Esc and waits for it to end.
void closeWithEsc(e2e::App& app) {
    e2e::pressKey(app.control(IDC_CB_RANDOM), VK_ESCAPE);
    // The helper stops here if the program is still running after 15 s; the caller's later checks
    // still run.
    ASSERT_TRUE(app.waitForExit(15s));
}

TEST(StartupE2e, MainWindowAndDefaultsSavedOnEsc) {
    // A fresh temporary folder per test, so the settings file starts absent or exactly as the test
    // writes it.
    support::TempFolder dir;
    e2e::App app(dir.path());
    app.start();
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_EQ(e2e::windowText(main), kTitle);
    // Client size is compared in pixels scaled by e2e::px, 492 by 353 at the base scale.
    RECT client = e2e::clientRectOf(main);
    EXPECT_EQ(client.right, e2e::px(492));
    EXPECT_EQ(client.bottom, e2e::px(353));
    EXPECT_EQ(e2e::windowText(app.control(IDC_PAN_CLOSE)), "Закрыть");
    EXPECT_EQ(e2e::windowText(app.control(IDC_CB_CLOSE)), "Выход через                    секунд");
    // placeInParent gives the control's rectangle in its parent's coordinates, so left and top
    // compare with the offsets 236 and 195, scaled.
    RECT chang = support::placeInParent(app.control(IDC_PAN_CHANG));
    EXPECT_EQ(chang.left, e2e::px(236));
    EXPECT_EQ(chang.top, e2e::px(195));
    EXPECT_EQ(chang.right - chang.left, e2e::px(238));
    EXPECT_FALSE(IsWindowEnabled(app.control(IDC_PAN_CANCEL)));
    // Checked before any close: the window is up and no settings file exists yet.
    EXPECT_FALSE(e2e::fileExists(app.iniPath())) << "reading the settings writes nothing";

    closeWithEsc(app);
    // Expected after a first close with no file beforehand: every flag 0, min 20, sec 60, Selected
    // -1.
    const char* const defaults[][2] = {
        {"autorun", "0"}, {"change", "0"}, {"changetime", "0"}, {"random", "0"}, {"hide", "0"},
        {"close", "0"},   {"min", "20"},   {"sec", "60"},        {"Selected", "-1"},
    };
    for (auto& kv : defaults) EXPECT_EQ(e2e::iniValue(app.iniPath(), kv[0]), kv[1]) << kv[0];
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "fpath"), dir.folder());
}

TEST(StartupE2e, ABadStoredNumberIsReportedBeforeTheWindowAndReplacedAtClose) {
    support::TempFolder dir;
    e2e::App app(dir.path());
    // min=abc can't be read as an integer. hide=1 would otherwise start hidden, and random=1 is
    // checked to survive the failure.
    e2e::writeFile(app.iniPath(), "[Option]\r\nhide=1\r\nrandom=1\r\nmin=abc\r\n");
    app.start();
    e2e::MessageBoxInfo box = app.waitForMessageBox();
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.caption, kTitle);
    EXPECT_EQ(box.text, "'abc' is not a valid integer value.");
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsWindowVisible(main)) << "the message comes before the window";
    e2e::dismissMessageBox(box.hwnd);
    // The failure came before the hidden-start step: the window is shown all the same.
    ASSERT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(e2e::isChecked(app.control(IDC_CB_RANDOM)));

    closeWithEsc(app);
    // After the failed read, min and sec are saved as 240 and 500, not the 20 and 60 of a start
    // without a file.
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "240");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "sec"), "500");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "random"), "1");
}

TEST(StartupE2e, AutorunEntryFollowsTheCheckBox) {
    support::TempFolder dir;
    // Declared first, so the user's value is deleted even when an ASSERT leaves the test early.
    RemoveUserRunValue removeUserValue;
    // This user's entry from a run without rights to the machine's key.
    writeUserRunValue("\"C:\\old\\murvane.exe\"");
    {
        e2e::App app(dir.path());
        // autorun=1 in the file is enough for the close to write the entry; the check box itself
        // is never touched in this run.
        e2e::writeFile(app.iniPath(), "[Option]\r\nautorun=1\r\n");
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        closeWithEsc(app);
        std::string value;
        ASSERT_TRUE(readRunValue(HKEY_LOCAL_MACHINE, value));
        EXPECT_EQ(value, "\"" + app.exePath() + "\"");
        // One entry for the machine: the user's would start the program twice.
        EXPECT_FALSE(readRunValue(HKEY_CURRENT_USER, value)) << value;
    }
    {
        // This run reads the file the first run saved, so the check box starts checked, and
        // BM_CLICK clears it.
        e2e::App app(dir.path());
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        SendMessageW(app.control(IDC_CB_AUTORUN), BM_CLICK, 0, 0);  // off again
        ASSERT_FALSE(e2e::isChecked(app.control(IDC_CB_AUTORUN)));
        closeWithEsc(app);
        std::string value;
        // Clearing the box removes the machine's value at close, and the file stores 0.
        EXPECT_FALSE(readRunValue(HKEY_LOCAL_MACHINE, value)) << value;
        EXPECT_EQ(e2e::iniValue(app.iniPath(), "autorun"), "0");
    }
}

TEST(StartupE2e, ASettingsFileThatCannotBeWrittenKeepsTheProgramOpen) {
    support::TempFolder dir;
    e2e::App app(dir.path());
    // A folder in the settings file's place: no write can reach it.
    ASSERT_TRUE(CreateDirectoryW(widen(app.iniPath()).c_str(), nullptr));
    app.start();
    ASSERT_NE(app.mainWindow(), nullptr);
    e2e::pressKey(app.mainWindow(), VK_ESCAPE);
    e2e::MessageBoxInfo box = app.waitForMessageBox();
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.text, "Unable to write to " + app.iniPath() + ".");
    e2e::dismissMessageBox(box.hwnd);
    // False here means the process is still running one second after the message box was
    // dismissed.
    EXPECT_FALSE(app.waitForExit(1s)) << "the close was abandoned";

    // Once the file can be written, the next close saves and ends the program.
    ASSERT_TRUE(RemoveDirectoryW(widen(app.iniPath()).c_str()));
    e2e::click(app.control(IDC_PAN_CLOSE));
    ASSERT_TRUE(app.waitForExit(15s));
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "20");
}

TEST(StartupE2e, WithoutTheMachineRunKeyTheEntryGoesToThisUser) {
    support::TempFolder dir;
    RemoveUserRunValue removeUserValue;
    // Needs rights to delete and recreate a key under HKEY_LOCAL_MACHINE. Without them deleted()
    // is false and the next line stops the test with the key untouched.
    MachineRunKeyAway machineRunKeyAway;
    ASSERT_TRUE(machineRunKeyAway.deleted());
    {
        e2e::App app(dir.path());
        e2e::writeFile(app.iniPath(), "[Option]\r\nautorun=1\r\n");
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        e2e::pressKey(app.mainWindow(), VK_ESCAPE);
        // No message box is expected when the key is missing, so the program has to end on its own
        // within 15 s.
        ASSERT_TRUE(app.waitForExit(15s)) << "the close went through without a message";
        std::string value;
        ASSERT_TRUE(readRunValue(HKEY_CURRENT_USER, value));
        EXPECT_EQ(value, "\"" + app.exePath() + "\"");
        HKEY key;
        // The open must fail: the entry went to this user's key and the machine's key was not
        // recreated.
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key), ERROR_SUCCESS)
            << "the machine's Run key is never created";
    }
    {
        e2e::App app(dir.path());
        app.start();
        ASSERT_NE(app.mainWindow(), nullptr);
        SendMessageW(app.control(IDC_CB_AUTORUN), BM_CLICK, 0, 0);  // off again
        // Closed with the close button instead of Esc; afterwards this user's value must be gone.
        e2e::click(app.control(IDC_PAN_CLOSE));
        ASSERT_TRUE(app.waitForExit(15s));
        std::string value;
        EXPECT_FALSE(readRunValue(HKEY_CURRENT_USER, value)) << value;
    }
}

TEST(StartupE2e, LogOffEndsTheProgramWithoutSaving) {
    support::TempFolder dir;
    e2e::App app(dir.path());
    app.start();
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    DWORD_PTR agreed = 0;
    // ENDSESSION_LOGOFF goes in lParam. `agreed` receives the window's reply, where TRUE lets the
    // session end, and the 5000 ms timeout keeps a hung program from blocking the test.
    SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
    EXPECT_EQ(agreed, TRUE);
    SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
    ASSERT_TRUE(app.waitForExit(15s));
    // No settings file afterwards: ending the session skips the save that the other closes
    // perform.
    EXPECT_FALSE(e2e::fileExists(app.iniPath()));
}

}  // namespace
