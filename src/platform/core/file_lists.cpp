/*
 * Text work for file and folder lists, done only on the strings and numbers passed in. A mask
 * splits into patterns, and attributes decide which directory entries a file list or folder list
 * shows. Windows paths are joined, cut and rooted, and folderSteps turns typed text into steps to
 * enter one after another. folderLines builds the indented tree of a folder from its root down,
 * with its subfolders below it, and driveKindFromType and driveLineText give the text of a drive
 * line.
 */
#include "platform/core/file_lists.h"

#include <algorithm>
#include <cstddef>

namespace files {
namespace {

using text::lowerAscii;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Any ASCII letter followed by a colon counts as a drive, so "C:" alone has one.
bool hasDrive(const std::string& path) { return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':'; }

// Two leading separators of either kind, so "//srv/sh" counts as UNC as well.
bool isUnc(const std::string& path) { return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]); }

// Splits at backslashes and slashes, dropping empty parts.
std::vector<std::string> splitPath(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The parts of a full path below its root: after the drive, or after the
// server and share of a UNC path.
std::vector<std::string> belowRoot(const std::string& path) {
    if (hasDrive(path)) return splitPath(path.substr(2));
    std::vector<std::string> parts = splitPath(path);
    // Drops up to two leading parts, the server and share: "\\srv\sh\a\b" gives {"a", "b"}, and
    // "\\srv" gives an empty list.
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(parts.size(), 2)));
    return parts;
}

std::string withBackslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace

// The appended ';' flushes the last pattern, so "*.txt;;*.doc" gives two patterns and an empty
// mask none; spaces stay part of a pattern.
std::vector<std::string> maskPatterns(const std::string& mask) {
    std::vector<std::string> patterns;
    std::string pattern;
    for (char c : mask + ";") {
        if (c == ';') {
            if (!pattern.empty()) patterns.push_back(pattern);
            pattern.clear();
        } else {
            pattern += c;
        }
    }
    return patterns;
}

bool listedInFileList(std::uint32_t attributes, unsigned fileType) {
    struct Pair {
        std::uint32_t attribute;
        unsigned type;
    };
    constexpr Pair kinds[] = {{kAttrReadOnly, ftReadOnly},
                              {kAttrHidden, ftHidden},
                              {kAttrSystem, ftSystem},
                              {kAttrVolumeLabel, ftVolumeId},
                              {kAttrDirectory, ftDirectory}};
    // Every special attribute the entry has must be wanted in fileType, and a single unwanted one
    // excludes it: a hidden directory asked for with ftDirectory alone is not listed.
    bool special = false;
    for (const Pair& k : kinds) {
        if ((attributes & k.attribute) == 0) continue;
        if ((fileType & k.type) == 0) return false;
        special = true;
    }
    if (special) return true;
    // An entry with no special attribute is listed when ftNormal is wanted, or when it has the
    // 0x20 bit and ftArchive is wanted.
    return (fileType & ftNormal) != 0 || ((attributes & 0x20) != 0 && (fileType & ftArchive) != 0);
}

bool listedInFolderList(const std::string& name, std::uint32_t attributes) {
    // Empty names and the "." and ".." entries are never folder lines.
    if (name.empty() || name == "." || name == "..") return false;
    // Only directories are listed, and never hidden or system ones.
    return (attributes & kAttrDirectory) != 0 && (attributes & (kAttrHidden | kAttrSystem)) == 0;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // An empty name gives an empty path, not the folder; an empty folder gives the bare name.
    if (name.empty()) return {};
    if (folder.empty()) return name;
    // A folder ending in "/" also takes the name without an added backslash.
    if (isSeparator(folder.back())) return folder + name;
    return folder + "\\" + name;
}

std::string extendedLengthPath(const std::string& path) {
    // Needs "X:\" with a backslash: "C:a" and "C:/a" come back unchanged.
    if (hasDrive(path) && path.size() >= 3 && path[2] == '\\') return "\\\\?\\" + path;
    // A third character of '?' or '.' marks a path that already starts "\\?" or "\\.", which is
    // left as it is.
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '?' && path[2] != '.')
        return "\\\\?\\UNC\\" + path.substr(2);
    return path;
}

std::string fileNamePart(const std::string& path) {
    // The colon counts as well, so "C:x.txt" gives "x.txt".
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string fileExtension(const std::string& path) {
    const std::string name = fileNamePart(path);
    // rfind takes the last dot: "a.tar.gz" gives ".gz", and ".profile" gives the whole name.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string exeFolder(const std::string& exeFileName) {
    // Only a backslash or a colon counts here, and it stays in the result: "C:\app\m.exe" gives
    // "C:\app\".
    const auto cut = exeFileName.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : exeFileName.substr(0, cut + 1);
}

std::string folderErrorMessage(unsigned long code) {
    // Codes 2 to 5 have fixed texts; any other shows its number, as "I/O error 32".
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: return "I/O error " + std::to_string(code);
    }
}

std::string pathRoot(const std::string& path) {
    // The drive letter keeps its case, and "C:" with nothing after it still gets "C:\".
    if (hasDrive(path)) return path.substr(0, 2) + "\\";
    if (isUnc(path)) {
        const std::vector<std::string> parts = splitPath(path);
        // A UNC path needs both a server and a share, so "\\srv" alone has no root.
        if (parts.size() < 2) return {};
        // Slashes in the input come out as backslashes: "//srv/sh/a" gives "\\srv\sh\".
        return "\\\\" + parts[0] + "\\" + parts[1] + "\\";
    }
    return {};
}

std::vector<std::string> folderSteps(const std::string& text, const std::string& currentDirectory) {
    std::vector<std::string> steps;
    std::string rest = text;
    if (hasDrive(text)) {
        rest = text.substr(2);
        // With a separator after the drive the first step is that drive's root; without one it is
        // "D:" alone, so the rest is taken relative to that drive's current folder.
        if (!rest.empty() && isSeparator(rest[0]))
            steps.push_back(text.substr(0, 2) + "\\");
        else
            steps.push_back(text.substr(0, 2));
    } else if (isUnc(text)) {
        const std::string root = pathRoot(text);
        // A UNC text without a share becomes a single step, its slashes turned into backslashes.
        if (root.empty()) return {withBackslashes(text)};
        steps.push_back(root);
        const std::vector<std::string> parts = belowRoot(text);
        steps.insert(steps.end(), parts.begin(), parts.end());
        return steps;
    } else if (!text.empty() && isSeparator(text[0])) {
        // Example: "\a\b" with the current directory "D:\x" gives "D:\", "a", "b"; a bare "\" is
        // used when the current directory has no root.
        const std::string root = pathRoot(currentDirectory);
        steps.push_back(root.empty() ? std::string("\\") : root);
    }
    // A relative text has no root step, so "x/y" gives "x", "y"; after a drive, rest holds only
    // what follows the colon.
    const std::vector<std::string> parts = splitPath(rest);
    steps.insert(steps.end(), parts.begin(), parts.end());
    return steps;
}

std::vector<FolderLine> folderLines(const std::string& folder, const std::vector<std::string>& subfolders) {
    std::vector<FolderLine> lines;
    const std::string root = pathRoot(folder);
    // A folder with neither a drive nor a UNC root gives no lines at all.
    if (root.empty()) return lines;
    const std::vector<std::string> down = belowRoot(folder);
    // UNC roots are shown without their trailing backslash, drive roots with it.
    const std::string rootText = isUnc(root) ? root.substr(0, root.size() - 1) : root;
    // The root is Current only when the folder is the root itself; levels count from 0 at the
    // root.
    lines.push_back({rootText, root, 0, down.empty() ? FolderLineKind::Current : FolderLineKind::Open});
    std::string path = root;
    for (std::size_t i = 0; i < down.size(); ++i) {
        path = joinPath(path, down[i]);
        lines.push_back({down[i], path, static_cast<int>(i) + 1,
                         i + 1 == down.size() ? FolderLineKind::Current : FolderLineKind::Open});
    }
    // Subfolders sit one level below the current folder, closed, with paths joined onto the full
    // folder path rebuilt with backslashes.
    const int subLevel = static_cast<int>(down.size()) + 1;
    for (const std::string& name : subfolders)
        lines.push_back({name, joinPath(path, name), subLevel, FolderLineKind::Closed});
    return lines;
}

DriveKind driveKindFromType(unsigned type) {
    switch (type) {
    case 2: return DriveKind::Removable;  // DRIVE_REMOVABLE
    case 3: return DriveKind::Fixed;      // DRIVE_FIXED
    case 4: return DriveKind::Network;    // DRIVE_REMOTE
    case 5: return DriveKind::CdRom;      // DRIVE_CDROM
    case 6: return DriveKind::RamDisk;    // DRIVE_RAMDISK
    default: return DriveKind::Unknown;
    }
}

std::string driveLineText(char letter, DriveKind kind, const std::string& label, const std::string& networkPath) {
    // Example: 'C', Fixed and label "Sys" give "c: [Sys]"; fixed, CD and RAM drives show brackets
    // even when the label is empty.
    std::string text = lowerAscii(std::string(1, letter)) + ":";
    switch (kind) {
    case DriveKind::Fixed:
    case DriveKind::CdRom:
    case DriveKind::RamDisk: text += " [" + label + "]"; break;
    case DriveKind::Network:
        if (!networkPath.empty()) text += " " + networkPath;
        break;
    case DriveKind::Removable:
    case DriveKind::Unknown: break;
    }
    return text;
}

}  // namespace files
