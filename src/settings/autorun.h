// The autorun entry: value "Murvane" in Software\Microsoft\Windows\CurrentVersion\Run,
// for the whole machine when this user may write that key, otherwise for this user.
#pragma once

#include <string>

namespace settings {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Murvane";

// The command stored for the program: its full path in double quotes, so that a
// path with blanks cannot be read as another program followed by arguments.
std::string autorunCommand(const std::string& exePath);

// With on: writes the entry into the machine's existing Run key (never creating
// that key) and removes this user's copy, so that the program does not start
// twice. When the machine's key takes no value (a standard user, or an
// administrator without elevation), the entry goes to this user's Run key
// instead, which is created when missing; unless the machine's key already
// starts this very program, in which case nothing more is needed. Raises
// "Failed to set data for 'Murvane'" when neither key takes the value.
// With off: deletes the entry from both keys; a missing key or value, and a
// machine key this user may not change, are no error.
void writeAutorun(bool on);

}  // namespace settings
