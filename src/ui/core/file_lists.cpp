/*
 * Implements the file controls' window-free rules: splitting a mask into patterns, deciding which
 * search hits and sub-folders a list takes, naming folder errors, mapping drive types, and
 * building the lines of the folder list and the drive box. Each function works only on its
 * arguments, with paths split and joined by the platform path helpers.
 */
#include "ui/core/file_lists.h"

#include "platform/core/ascii_text.h"
#include "platform/core/paths.h"

#include <algorithm>
#include <cstddef>

namespace ui {
namespace {

using platform::joinPath;
using platform::lowerAscii;
using platform::partsBelowRoot;
using platform::pathRoot;

}  // namespace

std::vector<std::string> maskPatterns(const std::string& mask) {
    std::vector<std::string> patterns;
    std::string pattern;
    // The appended ';' closes the last pattern, so "a;;b" gives "a" and "b", and an empty mask
    // gives none.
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
    bool special = false;
    for (const Pair& k : kinds) {
        if ((attributes & k.attribute) == 0) continue;
        // Every special attribute the entry carries must be among the taken types, and one missing
        // rejects it: read-only and hidden under the default types fails on hidden.
        if ((fileType & k.type) == 0) return false;
        special = true;
    }
    if (special) return true;
    // With no special attribute the entry is a normal file: ftNormal takes it, or ftArchive when
    // its archive bit 0x20 is set.
    return (fileType & ftNormal) != 0 || ((attributes & 0x20) != 0 && (fileType & ftArchive) != 0);
}

bool listedInFolderList(const std::string& name, std::uint32_t attributes) {
    if (name.empty() || name == "." || name == "..") return false;
    return (attributes & kAttrDirectory) != 0 && (attributes & (kAttrHidden | kAttrSystem)) == 0;
}

std::string folderErrorMessage(unsigned long code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    // Other codes show their number: 21 gives "I/O error 21".
    default: return "I/O error " + std::to_string(code);
    }
}

std::vector<FolderLine> folderLines(const std::string& folder, const std::vector<std::string>& subfolders) {
    std::vector<FolderLine> lines;
    const std::string root = pathRoot(folder);
    // A folder without a root yields no lines.
    if (root.empty()) return lines;
    const std::vector<std::string> down = partsBelowRoot(folder);
    // UNC roots are shown without their trailing backslash, drive roots with it.
    const std::string rootText = root[0] == '\\' ? root.substr(0, root.size() - 1) : root;
    lines.push_back({rootText, root, 0, down.empty() ? FolderLineKind::Current : FolderLineKind::Open});
    std::string path = root;
    for (std::size_t i = 0; i < down.size(); ++i) {
        path = joinPath(path, down[i]);
        lines.push_back({down[i], path, static_cast<int>(i) + 1,
                         i + 1 == down.size() ? FolderLineKind::Current : FolderLineKind::Open});
    }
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
    std::string text = lowerAscii(std::string(1, letter)) + ":";
    switch (kind) {
    case DriveKind::Fixed:
    case DriveKind::CdRom:
    case DriveKind::RamDisk: text += " [" + label + "]"; break;
    case DriveKind::Network:
        // A network drive without a path shows only its letter and colon.
        if (!networkPath.empty()) text += " " + networkPath;
        break;
    // Removable and unknown drives show only the letter and colon.
    case DriveKind::Removable:
    case DriveKind::Unknown: break;
    }
    return text;
}

}  // namespace ui
