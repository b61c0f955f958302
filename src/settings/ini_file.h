// The settings file: a Windows INI file beside the executable, opened by name for
// every single read and write. The object holds nothing but the file's path.
#pragma once

#include <cstdint>
#include <string>

#include "settings/core/profile_text.h"

namespace settings {

inline constexpr const char* kSection = "Option";
inline constexpr const char* kFileName = "Murvane.ini";

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The stored text (at most 2047 characters), or the default when the file,
    // the section or the key is missing. A key present with an empty value reads
    // as the empty text.
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    // The stored text read as an integer; the default when it is not one.
    std::int32_t readInteger(const std::string& section, const std::string& key, std::int32_t def) const;
    // On when the stored integer is not 0; the default when it is not an integer.
    bool readBool(const std::string& section, const std::string& key, bool def) const;

    // Sets the keys of entries in the section, in that order, with one
    // replacement of the whole file: the new file is built in memory (every
    // other line kept as it was), written to a temporary file beside it and
    // flushed, and only then moved over the old one. Any failure raises
    // "Unable to write to <path>" and leaves the old file as it was.
    // The file stays in the ANSI code page while every value fits it, and is
    // written as UTF-16 (which the profile reader reads) once one does not.
    void writeSection(const std::string& section, const ProfileEntries& entries) const;

private:
    std::string path_;
};

}  // namespace settings
