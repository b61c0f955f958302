#include "settings/ini_file.h"

#include "platform/replacing_file.h"
#include "platform/services.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace settings {
namespace {

// Writes bytes over the file's contents in place, for a file that has other
// names (hard links) which a replacement would part from it. When a step
// fails, the old contents are put back as far as they can be.
bool writeInPlace(const std::string& path, const std::string& bytes, const std::vector<std::uint8_t>& old) {
    platform::Services& sys = platform::services();
    platform::KernelHandle file = sys.openFileForWriting(path);
    if (!file) return false;
    auto put = [&](const void* data, std::size_t size) {
        return sys.writeFileAt(file.get(), 0, data, size) && sys.setFileSize(file.get(), size) &&
               sys.flushFile(file.get());
    };
    if (put(bytes.data(), bytes.size())) return sys.closeFile(std::move(file));
    put(old.data(), old.size());
    sys.closeFile(std::move(file));
    return false;
}

// A UTF-16 file's text with each unpaired surrogate (kept by the decoding in
// its three-byte form) as U+FFFD, the character the system's conversion makes
// of it.
std::string withoutLoneSurrogates(std::string text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '\xED' && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0) text.replace(i, 3, "\xEF\xBF\xBD");
    }
    return text;
}

}  // namespace

IniFile::Contents IniFile::read() const {
    platform::Services& sys = platform::services();
    Contents contents;
    // No file, or a folder in its place: nothing stored.
    const DWORD attributes = sys.fileAttributes(path_);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return contents;
    std::vector<std::uint8_t> bytes;
    if (!sys.readFile(path_, bytes)) {
        contents.readable_ = false;
        return contents;
    }
    const ProfileText profile = decodeProfile(std::string(bytes.begin(), bytes.end()));
    switch (profile.encoding) {
    case ProfileEncoding::Ansi:
        contents.text_ = sys.fromAnsi(profile.text);
        break;
    case ProfileEncoding::Utf8:  // bytes that are no UTF-8 become U+FFFD as the system decodes them
        contents.text_ = platform::narrow(platform::widen(profile.text));
        break;
    case ProfileEncoding::Utf16Le:
    case ProfileEncoding::Utf16Be:
        contents.text_ = withoutLoneSurrogates(profile.text);
        break;
    }
    return contents;
}

bool IniFile::Contents::holds(const std::string& section, const std::string& key) const {
    return findProfileValue(text_, section, key).has_value();
}

std::vector<std::string> IniFile::Contents::lines(const std::string& section) const {
    return profileSectionLines(text_, section);
}

std::string IniFile::Contents::value(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    return profileResult(findProfileValue(text_, section, key).value_or(def));
}

void IniFile::writeSections(const std::vector<SectionEntries>& sections,
                            const std::vector<SectionLines>& wholeSections) const {
    platform::Services& sys = platform::services();
    const std::runtime_error unable("Unable to write to " + path_);

    // The file as it is; one that exists but cannot be read cannot be kept.
    const DWORD attributes = sys.fileAttributes(path_);
    std::vector<std::uint8_t> old;
    if (attributes != INVALID_FILE_ATTRIBUTES && !sys.readFile(path_, old)) throw unable;
    ProfileText profile = decodeProfile(std::string(old.begin(), old.end()));

    // A value that cannot be one line of the file (a folder or file name with
    // a line break, which a share served from another system can hold) is
    // left out: its key keeps what it had, and the rest is saved.
    std::vector<SectionEntries> storable = sections;
    for (auto& [section, entries] : storable)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const auto& e) { return !storableInProfile(e.first) || !storableInProfile(e.second); }),
                      entries.end());
    std::vector<SectionLines> storableWhole = wholeSections;
    for (auto& [section, lines] : storableWhole)
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return !storableInProfile(l); }),
                    lines.end());
    std::vector<SectionEntries> stored = storable;
    std::vector<SectionLines> storedWhole = storableWhole;
    bool fitAnsi = true;
    if (profile.encoding == ProfileEncoding::Ansi) {
        for (auto& [section, entries] : stored) {
            fitAnsi = fitAnsi && sys.toAnsi(section, section);
            for (auto& [key, value] : entries) fitAnsi = fitAnsi && sys.toAnsi(key, key) && sys.toAnsi(value, value);
        }
        for (auto& [section, lines] : storedWhole) {
            fitAnsi = fitAnsi && sys.toAnsi(section, section);
            for (std::string& line : lines) fitAnsi = fitAnsi && sys.toAnsi(line, line);
        }
    }
    const ProfileEncoding encoding = encodingForSave(profile.encoding, fitAnsi);
    if (profile.encoding == ProfileEncoding::Ansi && encoding != ProfileEncoding::Ansi) {
        profile.text = sys.fromAnsi(profile.text);
        stored = storable;
        storedWhole = storableWhole;
    }
    profile.encoding = encoding;
    const TextDecoder ansiLine = [&sys](const std::string& line) { return sys.fromAnsi(line); };
    for (const auto& [section, entries] : stored)
        profile.text = updateProfileText(profile.text, section, entries,
                                         encoding == ProfileEncoding::Ansi ? ansiLine : TextDecoder());
    for (const auto& [section, lines] : storedWhole)
        profile.text = replaceProfileSection(profile.text, section, lines,
                                             encoding == ProfileEncoding::Ansi ? ansiLine : TextDecoder());

    // The settings file may be a link: a symbolic link's target is replaced
    // (the link stays), and a file with hard links is written in place, once
    // the same bytes have gone to a temporary file beside it whole; so is one
    // that another program holds open, which cannot be replaced meanwhile.
    std::string target = path_;
    DWORD names = 1;
    if (attributes != INVALID_FILE_ATTRIBUTES) sys.fileIdentity(path_, target, names);
    const std::string bytes = encodeProfile(profile);
    platform::ReplacingFile temp(sys, target);
    const auto writeTemp = [&] {
        return temp.create() && temp.writeAt(0, bytes.data(), bytes.size()) && temp.finish();
    };
    if (names > 1 || (attributes != INVALID_FILE_ATTRIBUTES && sys.heldOpen(target))) {
        if ((attributes & FILE_ATTRIBUTE_READONLY) || !writeTemp() || !writeInPlace(target, bytes, old)) throw unable;
        return;
    }
    if (!writeTemp()) throw unable;
    const DWORD keep = attributes == INVALID_FILE_ATTRIBUTES
                           ? 0
                           : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (keep) temp.setAttributes(keep);
    if (!temp.commit()) throw unable;
}

}  // namespace settings
