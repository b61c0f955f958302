// The rules of the file controls (the drive box, the folder list and the file
// list) that need no window system: which entries a list takes, the attribute
// bits, the message for a folder that cannot be entered, and the lines the
// folder list and the drive box show. Paths themselves: platform/core/paths.h.
#pragma once


#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// The patterns of a file list's mask (patterns separated by semicolons,
// searched in order), in their order; empty patterns are dropped.
std::vector<std::string> maskPatterns(const std::string& mask);

// File attribute bits, with the values Windows gives them.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint32_t kAttrDirectory = 0x10;

// The kinds of entry a file list takes, as a set of these bits.
enum FileTypeBits : unsigned {
    ftReadOnly = 1,
    ftHidden = 2,
    ftSystem = 4,
    ftVolumeId = 8,
    ftDirectory = 16,
    ftArchive = 32,
    ftNormal = 64,
};
// What a file list takes unless told otherwise: files with and without the
// read-only attribute.
inline constexpr unsigned kDefaultFileTypes = ftReadOnly | ftNormal;

// Whether a search hit goes into a file list that takes fileType: each of its
// read-only, hidden, system, volume and folder attributes has to be taken; an
// entry with none of them (archive or not) is a normal file.
bool listedInFileList(std::uint32_t attributes, unsigned fileType = kDefaultFileTypes);

// Whether a sub-folder goes into the folder list: folders that are neither
// hidden nor system, and not "." or "..".
bool listedInFolderList(const std::string& name, std::uint32_t attributes);

// The message for a folder the system refused to enter, by its error code.
std::string folderErrorMessage(unsigned long code);

// One line of the folder list.
enum class FolderLineKind { Open, Current, Closed };
struct FolderLine {
    std::string text;  // what the line shows
    std::string path;  // the folder it opens
    int level = 0;     // indentation depth, the root is 0
    FolderLineKind kind = FolderLineKind::Closed;
    bool operator==(const FolderLine& o) const {
        return text == o.text && path == o.path && level == o.level && kind == o.kind;
    }
};

// The folder list for a folder: the root, each folder on the way down (open),
// the folder itself (current), then its sub-folders in the order given (closed).
std::vector<FolderLine> folderLines(const std::string& folder, const std::vector<std::string>& subfolders);

// The kinds of drive the drive box draws a picture for.
enum class DriveKind { Removable, Fixed, Network, CdRom, RamDisk, Unknown };

// Maps a GetDriveType result onto the kinds above.
DriveKind driveKindFromType(unsigned type);

// A drive box line: the letter in lower case and a colon, then the volume label
// in square brackets (fixed, CD and RAM drives) or the network path (network
// drives). Label and path are taken as given; the caller lower-cases them.
std::string driveLineText(char letter, DriveKind kind, const std::string& label, const std::string& networkPath);

}  // namespace ui
