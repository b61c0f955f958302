#include "settings/ini_file.h"

#include "platform/services.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace settings {
namespace {

// The temporary file while it is written: closed and removed unless it was
// moved over the settings file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {
        platform::removeLeftoverFile(path_);
        handle_ = platform::services().createFile(path_);
        created_ = static_cast<bool>(handle_);
    }
    ~TemporaryFile() {
        close();
        if (!moved_ && created_) platform::services().deleteFile(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return created_; }

    // Writes, flushes and closes; then moves the file over target.
    bool commit(const std::string& bytes, DWORD attributes, const std::string& target) {
        platform::Services& sys = platform::services();
        if (!sys.writeFileAt(handle_.get(), 0, bytes.data(), bytes.size()) || !sys.flushFile(handle_.get()) || !close())
            return false;
        if (attributes != FILE_ATTRIBUTE_NORMAL) sys.setFileAttributes(path_, attributes);
        moved_ = platform::moveOverFile(path_, target);
        return moved_;
    }

private:
    bool close() {
        if (!handle_) return true;
        return platform::services().closeFile(std::move(handle_));
    }

    std::string path_;
    platform::KernelHandle handle_;
    bool created_ = false;
    bool moved_ = false;
};

}  // namespace

IniFile::Contents IniFile::read() const {
    platform::Services& sys = platform::services();
    Contents contents;
    if (sys.fileAttributes(path_) == INVALID_FILE_ATTRIBUTES) return contents;
    std::vector<std::uint8_t> bytes;
    if (!sys.readFile(path_, bytes)) {
        contents.readable_ = false;
        return contents;
    }
    const ProfileText profile = decodeProfile(std::string(bytes.begin(), bytes.end()));
    contents.text_ = profile.encoding == ProfileEncoding::Ansi ? sys.fromAnsi(profile.text) : profile.text;
    return contents;
}

std::string IniFile::Contents::value(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    return profileResult(findProfileValue(text_, section, key).value_or(def));
}

void IniFile::writeSections(const std::vector<SectionEntries>& sections) const {
    platform::Services& sys = platform::services();
    const std::runtime_error unable("Unable to write to " + path_);

    // The file as it is; one that exists but cannot be read cannot be kept.
    const DWORD attributes = sys.fileAttributes(path_);
    std::vector<std::uint8_t> old;
    if (attributes != INVALID_FILE_ATTRIBUTES && !sys.readFile(path_, old)) throw unable;
    ProfileText profile = decodeProfile(std::string(old.begin(), old.end()));

    std::vector<SectionEntries> stored = sections;
    bool fitAnsi = true;
    if (profile.encoding == ProfileEncoding::Ansi) {
        for (auto& [section, entries] : stored) {
            fitAnsi = fitAnsi && sys.toAnsi(section, section);
            for (auto& [key, value] : entries) fitAnsi = fitAnsi && sys.toAnsi(key, key) && sys.toAnsi(value, value);
        }
    }
    const ProfileEncoding encoding = encodingForSave(profile.encoding, fitAnsi);
    if (profile.encoding == ProfileEncoding::Ansi && encoding != ProfileEncoding::Ansi) {
        profile.text = sys.fromAnsi(profile.text);
        stored = sections;
    }
    profile.encoding = encoding;
    try {
        const TextDecoder ansiLine = [&sys](const std::string& line) { return sys.fromAnsi(line); };
        for (const auto& [section, entries] : stored)
            profile.text = updateProfileText(profile.text, section, entries,
                                             encoding == ProfileEncoding::Ansi ? ansiLine : TextDecoder());
    } catch (const std::invalid_argument&) {
        throw unable;  // a line break in a value (a folder name under Wine) would break the file
    }

    TemporaryFile temp(path_ + ".tmp");
    const DWORD keep = attributes == INVALID_FILE_ATTRIBUTES
                           ? FILE_ATTRIBUTE_NORMAL
                           : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (!temp.opened() || !temp.commit(encodeProfile(profile), keep ? keep : FILE_ATTRIBUTE_NORMAL, path_))
        throw unable;
}

}  // namespace settings
