#include "platform/replacing_file.h"

#include "platform/core/paths.h"
#include "platform/services.h"

#include <atomic>
#include <utility>

namespace platform {
namespace {

// A number for the next temporary file's name: one a file of this process
// has not had, unlikely to be another process's.
std::uint32_t nextUnique(Services& sys) {
    static std::atomic<std::uint32_t> made{0};
    const std::uint32_t mixed = static_cast<std::uint32_t>(sys.tickCount()) * 2654435761u;
    return mixed ^ (GetCurrentProcessId() << 16) ^ made.fetch_add(1);
}

// The file names in folder (ending in its separator) that pattern matches.
std::vector<std::string> namesIn(Services& sys, const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    for (const FoundFile& f : sys.findFiles(extendedLengthPath(folder + pattern)))
        if (!(f.attributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(f.name);
    return names;
}

}  // namespace

void removeLeftovers(Services& sys, const std::string& folder) {
    for (const std::string& name : namesIn(sys, folder, "*.tmp"))
        if (isLeftoverName(name)) sys.removePlainFile(folder + name);
}

ReplacingFile::ReplacingFile(Services& sys, std::string target) : sys_(sys), target_(std::move(target)) {
    const std::string folder = exeFolder(target_);
    const std::string name = fileNamePart(target_);
    for (const std::string& found : namesIn(sys_, folder, name + ".murvane-*.tmp"))
        if (isTemporaryNameOf(found, name)) sys_.removePlainFile(folder + found);
}

ReplacingFile::~ReplacingFile() {
    file_.reset();  // closed before the temporary file can go
    if (created_ && !committed_) sys_.removePlainFile(temp_);
}

bool ReplacingFile::create() {
    ready_ = false;
    file_.reset();
    if (created_) sys_.removePlainFile(temp_);
    created_ = false;
    // A name that is taken (by chance, or planted) is passed over for another.
    for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
        temp_ = temporaryPathFor(target_, nextUnique(sys_));
        file_ = sys_.createFile(temp_);
    }
    created_ = static_cast<bool>(file_);
    return created_;
}

bool ReplacingFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    return file_ && sys_.writeFileAt(file_.get(), offset, data, size);
}

bool ReplacingFile::readAt(std::uint64_t offset, void* data, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (file_ && size > 0) {
        std::size_t got = 0;
        if (!sys_.readFileAt(file_.get(), offset, bytes, size, got) || got == 0) return false;
        bytes += got;
        offset += got;
        size -= got;
    }
    return static_cast<bool>(file_);
}

bool ReplacingFile::finish() {
    if (!file_) return false;
    const bool flushed = sys_.flushFile(file_.get());
    ready_ = sys_.closeFile(std::move(file_)) && flushed;
    return ready_;
}

bool ReplacingFile::copyFrom(const std::string& source) {
    // The copy goes over a file this object has just made, never over
    // anything that was there before.
    if (!create()) return false;
    file_.reset();
    if (!sys_.copyFile(source, temp_, false)) return false;
    sys_.setFileAttributes(temp_, FILE_ATTRIBUTE_NORMAL);
    ready_ = true;
    return true;
}

bool ReplacingFile::setAttributes(DWORD attributes) { return sys_.setFileAttributes(temp_, attributes); }

bool ReplacingFile::commit() {
    if (!ready_) return false;
    const DWORD attributes = sys_.fileAttributes(target_);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    committed_ = sys_.replaceFile(temp_, target_);
    return committed_;
}

}  // namespace platform
