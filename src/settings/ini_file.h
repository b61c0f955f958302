// The settings file: a Windows INI file beside the executable, opened by name for
// every single read and write. The object holds nothing but the file's path.
#pragma once

#include <string>
#include <vector>

#include "settings/core/options.h"
#include "settings/core/profile_text.h"

namespace settings {

inline constexpr const char* kFileName = "Murvane.ini";

// A section kept whole as a list of lines (one path a line, say), not as keys.
struct SectionLines {
    std::string section;
    std::vector<std::string> lines;  // none: the section goes
};

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The file as one reading found it. The reading rules are those of the
    // system's profile reader (findProfileValue), with no limit on the path.
    class Contents {
    public:
        // The stored text (at most 2047 characters), or the default when the
        // file, the section or the key is missing. A key present with an empty
        // value reads as the empty text.
        std::string value(const std::string& section, const std::string& key, const std::string& def) const;
        // Whether the file holds the key with a value.
        bool holds(const std::string& section, const std::string& key) const;
        // The lines of a section kept whole (profileSectionLines); none when it is missing.
        std::vector<std::string> lines(const std::string& section) const;
        // False when the file exists but could not be read: every value is then its default.
        bool readable() const { return readable_; }

    private:
        friend class IniFile;
        std::string text_;  // UTF-8
        bool readable_ = true;
    };
    Contents read() const;

    // Sets the keys of each section's entries, in that order, with one
    // replacement of the whole file: the new file is built in memory (every
    // other line kept as it was), written to a temporary file beside it and
    // flushed, and only then moved over the old one. Any failure raises
    // "Unable to write to <path>" and leaves the old file as it was.
    // The file stays in the ANSI code page while every value fits it, and is
    // written as UTF-16 (which the profile reader reads) once one does not.
    // An entry that cannot be one line of the file (storableInProfile) is
    // left out, so its key keeps what it had; the others are written.
    // A settings file that is a symbolic link has its target replaced; one
    // with hard links, or that another program holds open (an editor), is
    // written in place, after the same bytes have been written whole to the
    // temporary file.
    // The sections of wholeSections then get their lines, in the same
    // replacement (a line that cannot be one is left out).
    void writeSections(const std::vector<SectionEntries>& sections,
                       const std::vector<SectionLines>& wholeSections = {}) const;

private:
    std::string path_;
};

}  // namespace settings
