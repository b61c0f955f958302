// One running copy of the program per executable folder. The first copy
// started from a folder holds a named mutex for it, in the session's
// namespace; a later copy from the same folder finds the mutex taken, asks
// the first copy's application window (by a message registered for that
// folder) to show its main window, and ends. Copies in other folders have
// other names and never meet.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <chrono>
#include <string>

namespace platform {

// The names for the copies of a folder (any spelling of the same folder gives
// the same names): "Local\Murvane-" and "Murvane-Show-" followed by 16 hex
// digits of a hash of the folder's full long path in capitals.
std::wstring folderMutexName(const std::string& folder);
std::wstring folderWakeMessageName(const std::string& folder);

// The window class of the program's application window, the one window of each
// copy that the wake message is sent to.
constexpr wchar_t kApplicationWindowClass[] = L"MurvaneApplication";

// What the first copy answers to the wake message once its main window is up.
constexpr LRESULT kWakeAnswer = 0x4D52;

class FolderCopy {
public:
    // Takes the mutex of the folder (the executable's, UTF-8).
    explicit FolderCopy(const std::string& folder);

    // False when another copy from the folder held the mutex already. A
    // mutex the system cannot make counts as first: the program then runs.
    bool first() const { return first_; }

    // The registered message the first copy answers.
    UINT wakeMessage() const { return wakeMessage_; }

    // Sends the wake message to the application windows of this program until
    // one answers kWakeAnswer, for at most the timeout; the one that answers
    // may take the foreground. False when none answered in time.
    bool wakeFirstCopy(std::chrono::milliseconds timeout) const;

private:
    KernelHandle mutex_;
    bool first_ = true;
    UINT wakeMessage_ = 0;
};

}  // namespace platform
