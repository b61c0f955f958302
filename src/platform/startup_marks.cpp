/*
 * Sends the debugger one timing line, only in builds with MURVANE_STARTUP_MARKS; a process whose
 * times cannot be read sends nothing.
 */
#include "platform/startup_marks.h"

#ifdef MURVANE_STARTUP_MARKS

#include <windows.h>

#include <cstdio>

namespace platform {

void startupMark(const char* step) {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
    GetSystemTimePreciseAsFileTime(&now);
    const ULARGE_INTEGER from{{created.dwLowDateTime, created.dwHighDateTime}};
    const ULARGE_INTEGER to{{now.dwLowDateTime, now.dwHighDateTime}};
    char exe[MAX_PATH] = "";
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const char* name = exe;
    // Keeps the name after the last slash or backslash, which is the executable without its
    // folder.
    for (DWORD i = 0; i < n; ++i)
        if (exe[i] == '\\' || exe[i] == '/') name = exe + i + 1;
    char line[400];
    // FILETIME counts 100-nanosecond ticks, so 25,000,000 ticks since creation print as 2500.00
    // milliseconds.
    std::snprintf(line, sizeof line, "startup-mark %s %.2f %s", name,
                  static_cast<double>(to.QuadPart - from.QuadPart) / 10000.0, step);
    OutputDebugStringA(line);
}

}  // namespace platform

#endif
