// What a screen reader in another process reads of the running program: the
// accessible object of every child of the main window, as a client gets it
// with AccessibleObjectFromWindow (the objects cross the process through COM).
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "platform/process.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Read {
    std::string name;
    long role = -1;
    long state = -1;
    std::string shortcut;
};

std::string textOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    if (FAILED((object->*get)(self, &value)) || !value) return "<none>";
    std::string text = platform::narrow(value, static_cast<int>(SysStringLen(value)));
    SysFreeString(value);
    return text;
}

// Works like textOf for integer properties; a failed call or a result that is not VT_I4 gives -1.
long numberOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT self, value;
    VariantInit(&self);
    VariantInit(&value);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (FAILED((object->*get)(self, &value)) || value.vt != VT_I4) return -1;
    return value.lVal;
}

bool readChild(HWND child, Read& read) {
    IAccessible* object = nullptr;
    // Asks for the client-area object of the window; without one the child counts as unreadable,
    // and the caller's assertion stops the test.
    if (FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    read.name = textOf(object, &IAccessible::get_accName);
    read.shortcut = textOf(object, &IAccessible::get_accKeyboardShortcut);
    read.role = numberOf(object, &IAccessible::get_accRole);
    read.state = numberOf(object, &IAccessible::get_accState);
    // The reference from AccessibleObjectFromWindow is released once all four properties are read.
    object->Release();
    return true;
}

TEST(AccessibilityEndToEnd, AReaderInAnotherProcessReadsEveryChildAsItIs) {
    // Kept alive for the whole test so that the COM calls of readChild run inside an apartment.
    platform::ComApartment apartment;
    support::TempFolder folder;
    e2e::App app(folder.path());
    app.start();
    HWND main = app.mainWindow();
    ASSERT_TRUE(main);
    // The children are read only after the main window is shown.
    ASSERT_TRUE(e2e::waitUntil([&] { return IsWindowVisible(main) != FALSE; }, 20s));

    std::vector<HWND> children;
    // EnumChildWindows also visits nested descendants; the callback appends each handle and
    // returns TRUE to keep enumerating.
    EnumChildWindows(
        main,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    // A lower bound on the number of children.
    ASSERT_GE(children.size(), 28u);

    // Named by what they hold, with the system's role (0 here: not looked at);
    // the panels and the link by their captions, with their roles and access keys.
    const std::map<int, Read> expected = {
        {IDC_RXSPIN_MIN, {"Менять каждые … минут", 0, 0, ""}},
        {IDC_RXSPIN_SEC, {"Выход через … секунд", 0, 0, ""}},
        {IDC_DLBOX, {"Выбери каталог с картинками", 0, 0, ""}},
        {IDC_FLBOX, {"Выбери картинку для просмотра", 0, 0, ""}},
        {IDC_DCBOX, {"Выбери диск", 0, 0, ""}},
        {IDC_CB_CHANGETIME, {"Менять каждые", 0, 0, ""}},
        {IDC_PAN_CHANG, {"Поместить картинку на Рабочий стол", ROLE_SYSTEM_PUSHBUTTON, 0, "Alt+Р"}},
        {IDC_PAN_CLOSE, {"Закрыть", ROLE_SYSTEM_PUSHBUTTON, 0, "Alt+З"}},
        {IDC_STEXT_POST, {"Murvane Team", ROLE_SYSTEM_LINK, 0, "Alt+M"}},
        {IDC_LAB_PROSM, {"Просмотр", ROLE_SYSTEM_STATICTEXT, 0, ""}},
    };
    int preview = 0;
    for (HWND child : children) {
        const int id = GetDlgCtrlID(child);
        SCOPED_TRACE(e2e::className(child) + " " + std::to_string(id) + " " + e2e::windowText(child));
        Read read;
        ASSERT_TRUE(readChild(child, read));
        // Focusable exactly when the tab key may stop there.
        const bool tabStop = (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0;
        // Checked for every child, including those without an expected entry: the focusable state
        // must match the WS_TABSTOP style.
        EXPECT_EQ((read.state & STATE_SYSTEM_FOCUSABLE) != 0, tabStop);
        // The bool adds 0 or 1, counting the children that carry the placeholder caption.
        preview += read.name == "Просмотр";
        const auto want = expected.find(id);
        if (want == expected.end()) continue;
        EXPECT_EQ(read.name, want->second.name);
        // A role of 0 or an empty shortcut in the table means that property is not compared; the
        // state of the table entry is never compared.
        if (want->second.role != 0) EXPECT_EQ(read.role, want->second.role);
        if (!want->second.shortcut.empty()) EXPECT_EQ(read.shortcut, want->second.shortcut);
    }
    EXPECT_EQ(preview, 1) << "with no picture shown only the placeholder is called so";

    // Escape closes the program, which must then exit within the timeout.
    e2e::pressKey(main, VK_ESCAPE);
    EXPECT_TRUE(app.waitForExit(20s));
}

}  // namespace
