// The private window messages of the program's own windows, one block above
// WM_APP numbered here and nowhere else, so that no two of them ever meet on
// one window. Programs outside (the tests) send some of them too.
#pragma once

#include <windows.h>

namespace ui::messages {

constexpr UINT kFirst = WM_APP + 0x2A0;

// The shell to the tray icon's window (TrayIcon::kCallbackMessage).
constexpr UINT kTrayCallback = kFirst;
// Whether the shell holds the tray icon (TrayIcon::kQueryAdded).
constexpr UINT kTrayQueryAdded = kFirst + 1;
// The lookup of network paths to the drive box (DriveBox::kNetworkPathFound).
constexpr UINT kNetworkPathFound = kFirst + 2;
// The application window to itself: bring the main window forward.
constexpr UINT kActivateMainForm = kFirst + 3;

// The application window to itself: show the errors of the commands of later
// copies, once each sender has had its answer.
constexpr UINT kShowCommandErrors = kFirst + 4;

// Work posted from another thread to the window's thread (Mailbox::kDeliver).
constexpr UINT kMailboxDeliver = kFirst + 5;

constexpr UINT kLast = kMailboxDeliver;

}  // namespace ui::messages
