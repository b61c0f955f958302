// Paths as the program joins and takes them apart: plain text work on full
// and relative Windows paths, with backslashes or slashes, drive letters and
// UNC roots; nothing here touches the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// folder + "\" + name, without a second backslash when the folder already ends
// in one (a drive root). An empty name gives an empty path.
std::string joinPath(const std::string& folder, const std::string& name);

// A full path in the extended-length form, which the system's file search takes
// beyond MAX_PATH: "C:\a" as "\\?\C:\a", "\\server\share\a" as
// "\\?\UNC\server\share\a". Anything else (relative, already extended, a
// device) is given back as it is. The path must be full and use backslashes.
std::string extendedLengthPath(const std::string& path);

// The last part of a path: what follows its last "\", "/" or ":".
std::string fileNamePart(const std::string& path);

// The extension as the name writes it: from the last "." of the file name to
// its end, dot included; empty when the name has no dot.
std::string fileExtension(const std::string& path);

// The folder of an executable's full path, ending in its separator: the path
// cut after its last "\" or ":".
std::string exeFolder(const std::string& exeFileName);

// The root of a full path: "C:\" for "C:\a\b", "\\server\share\" for a UNC
// path; empty for anything else.
std::string pathRoot(const std::string& path);

// The folder names below a full path's root (after the drive, or after the
// server and share of a UNC path), in order; empty parts are skipped.
std::vector<std::string> partsBelowRoot(const std::string& path);

// What to enter, one after the other, to reach the folder a text names, seen
// from the current directory. The first step may be a drive ("D:", that
// drive's own current folder), a root ("D:\", "\\server\share\") or already a
// folder name; every further step is one folder name ("." and ".." included).
// A path without drive starts at the root of the current directory's drive; a
// relative one at the current directory itself. Forward slashes count as
// backslashes; empty parts are skipped.
std::vector<std::string> folderSteps(const std::string& text, const std::string& currentDirectory);

// The temporary file a replacement of target is written to first:
// target + ".murvane-" + unique as eight hex digits + ".tmp", a name no
// user file has.
std::string temporaryPathFor(const std::string& target, std::uint32_t unique);

// Whether the file name (no folder) is one temporaryPathFor gives for a file
// named targetName (no folder); letter case of A-Z aside.
bool isTemporaryNameOf(const std::string& name, const std::string& targetName);

// Whether a file name in the program's own folder is a temporary file a run
// that was killed may have left there: any name temporaryPathFor gives, or
// one that earlier versions used beside their own files ("murvane.bmp.tmp",
// "murvane-<n>.bmp.tmp", "Murvane.ini.tmp").
bool isLeftoverName(const std::string& name);

}  // namespace platform
