// The machine-wide autorun entry: HKLM\Software\Microsoft\Windows\CurrentVersion\Run,
// value "Murvane".
#pragma once

#include <string>

namespace settings {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Murvane";

// The command stored for the program: its full path in double quotes, so that a
// path with blanks cannot be read as another program followed by arguments.
std::string autorunCommand(const std::string& exePath);

// With on, writes the entry into the existing Run key (never creating the key)
// and raises "Failed to set data for 'Murvane'" when it cannot; otherwise deletes
// the entry, and a missing key or value is no error.
void writeAutorun(bool on);

}  // namespace settings
