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
    char line[200];
    std::snprintf(line, sizeof line, "startup-mark %.2f %s", static_cast<double>(to.QuadPart - from.QuadPart) / 10000.0,
                  step);
    OutputDebugStringA(line);
}

}  // namespace platform

#endif
