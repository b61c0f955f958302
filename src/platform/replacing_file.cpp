#include "platform/replacing_file.h"

#include "platform/services.h"

#include <utility>

namespace platform {
namespace {

// Removes the file at path if there is one, clearing the attributes that
// would keep it first.
void removeFile(Services& sys, const std::string& path) {
    const DWORD attributes = sys.fileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        sys.setFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    sys.deleteFile(path);
}

}  // namespace

ReplacingFile::ReplacingFile(Services& sys, std::string target)
    : sys_(sys), target_(std::move(target)), temp_(target_ + ".tmp") {
    removeFile(sys_, temp_);
}

ReplacingFile::~ReplacingFile() {
    file_.reset();  // closed before the temporary file can go
    if (created_ && !committed_) removeFile(sys_, temp_);
}

bool ReplacingFile::create() {
    ready_ = false;
    file_ = sys_.createFile(temp_);
    created_ = created_ || static_cast<bool>(file_);
    return static_cast<bool>(file_);
}

bool ReplacingFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    return file_ && sys_.writeFileAt(file_.get(), offset, data, size);
}

bool ReplacingFile::finish() {
    if (!file_) return false;
    const bool flushed = sys_.flushFile(file_.get());
    ready_ = sys_.closeFile(std::move(file_)) && flushed;
    return ready_;
}

bool ReplacingFile::copyFrom(const std::string& source) {
    file_.reset();
    created_ = true;  // a copy that fails may leave part of itself
    ready_ = false;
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
