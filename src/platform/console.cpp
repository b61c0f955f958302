/*
 * Shows a message to the user through the first channel that takes it: standard error, then the
 * parent process's console, then a message box. A real console gets UTF-16 text through
 * WriteConsoleW, and any other handle gets the raw bytes.
 */
#include "platform/console.h"

#include "platform/handles.h"
#include "platform/services.h"
#include "platform/text.h"

#include <windows.h>

namespace platform {
namespace {

bool writeConsole(HANDLE console, const std::wstring& text) {
    DWORD written = 0;
    return WriteConsoleW(console, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
}

bool writeTo(HANDLE out, const std::string& text) {
    // A process with no standard error handle falls through to the next channel.
    if (!out || out == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(out);
    if (type == FILE_TYPE_UNKNOWN) return false;
    DWORD mode = 0;
    // Only a character device in console mode gets the wide write; other character devices get
    // bytes.
    if (type == FILE_TYPE_CHAR && GetConsoleMode(out, &mode)) return writeConsole(out, widen(text));
    DWORD written = 0;
    // A short write counts as a failure.
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

}  // namespace

void tellUser(const std::string& text, const std::string& caption) {
    const std::string line = text + "\r\n";
    if (writeTo(GetStdHandle(STD_ERROR_HANDLE), line)) return;
    // ScopeExit detaches the console on every path out of this block.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const ScopeExit detach([] { FreeConsole(); });
        const KernelHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
        // The leading line break makes the message start on a line of its own.
        const bool told = console && writeConsole(console.get(), widen("\r\n" + line));
        if (told) return;
    }
    // The caption is used only for this message box.
    services().messageBox(nullptr, text, caption, MB_ICONERROR | MB_OK);
}

}  // namespace platform
