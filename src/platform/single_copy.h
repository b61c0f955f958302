// One running copy of the program per executable folder. The copy that
// starts first from a folder owns a named mutex for it, in the session's
// namespace, until it ends; a later copy from the same folder finds it owned
// and hands its command (or "show yourself") to the first copy's application
// window, then ends. "The same folder" is the folder itself, told by its
// volume and file id, not by the path it was reached through (a symbolic
// link, a second drive letter onto the same share). Copies in other folders
// have other names and never meet.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <chrono>
#include <string>

namespace platform {

// The names for the copies of a folder (any path to the same folder gives
// the same names): "Local\Murvane-" and "Murvane-Show-" followed by 16 hex
// digits of a hash of the folder's identity (or, where the folder cannot be
// opened, of its full long path in capitals).
std::wstring folderMutexName(const std::string& folder);
std::wstring folderWakeMessageName(const std::string& folder);

// The window class of the program's application window, the one window of each
// copy that the wake message and the commands are sent to.
constexpr wchar_t kApplicationWindowClass[] = L"MurvaneApplication";

// What the first copy answers to the wake message or a command once its main
// window is up and the command is done; before that it answers 0.
constexpr LRESULT kWakeAnswer = 0x4D52;
// The first copy's answer to a command that failed there.
constexpr LRESULT kCommandFailedAnswer = 0x4D46;

class FolderCopy {
public:
    // Opens the mutex of the folder (the executable's, UTF-8) and takes it if
    // it is free, or was left by a copy that ended without letting it go.
    explicit FolderCopy(const std::string& folder);
    ~FolderCopy();
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;

    // False while another copy from the folder owns the mutex. A mutex the
    // system cannot make counts as first: the program then runs.
    bool first() const { return first_; }

    // The registered message the first copy answers; it also tags the commands.
    UINT wakeMessage() const { return wakeMessage_; }

    enum class Answer {
        Done,         // the first copy answered: shown, or the command done
        Failed,       // the first copy reports that the command failed
        NoAnswer,     // no copy answered within the time
        BecameFirst,  // the first copy ended meanwhile: this one owns the mutex now
    };
    // Hands command (UTF-16 text, sent as WM_COPYDATA tagged with the wake
    // message; empty: the wake message itself) to the application window of
    // the copy that owns the mutex, waiting for it for at most the timeout:
    // it may still be starting, or busy. The copy that answers may take the
    // foreground.
    Answer tellFirstCopy(const std::wstring& command, std::chrono::milliseconds timeout);

private:
    KernelHandle mutex_;
    bool first_ = true;
    bool owned_ = false;
    UINT wakeMessage_ = 0;
};

}  // namespace platform
