/*
 * Converts between UTF-8 and UTF-16 with two passes of the Win32 converters: the first asks for
 * the length, and the second fills a string of exactly that size.
 */
#include "platform/text.h"

#include <windows.h>

namespace platform {

std::wstring widen(const std::string& utf8) {
    // Empty input returns early, because the converters fail on a zero length.
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* wide, int length) {
    if (!wide) return {};
    // A negative length means the text ends at its first null.
    if (length < 0) length = static_cast<int>(wcslen(wide));
    if (length == 0) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
    return out;
}

std::string narrow(const std::wstring& wide) {
    return narrow(wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace platform
