// A file replaced whole: the new contents go to a temporary file beside it,
// which takes the file's place only once all of it has been written, flushed
// and closed. Until then the old file stays as it was, whatever fails.
#pragma once

#include "platform/handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Services;

// Removes from folder (ending in its separator) the temporary files a run
// that was killed may have left there (paths.h isLeftoverName), each only
// when it is a plain file (Services::removePlainFile).
void removeLeftovers(Services& sys, const std::string& folder);

class ReplacingFile {
public:
    // The temporary file gets a name of its own beside target
    // (temporaryPathFor), made new by create(): nothing that is there already
    // is written to. Temporary files of target left by an earlier run (killed
    // half-way) are removed now, each only when it is a plain file.
    // Every call goes to sys, never to the services in force later, so the
    // file may be written from another thread (one call at a time).
    ReplacingFile(Services& sys, std::string target);
    // Closes the temporary file and removes it unless commit() moved it.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& target() const { return target_; }
    // The temporary file's path once create() or copyFrom() has made it.
    const std::string& temporary() const { return temp_; }

    // Makes the temporary file, empty, under a new name (removing one made
    // before). False when it cannot be made.
    bool create();
    bool created() const { return created_; }
    // Writes size bytes at offset of the temporary file; false unless all of
    // them were written.
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // Reads size bytes at offset of the temporary file, as written; false
    // unless all of them were read.
    bool readAt(std::uint64_t offset, void* data, std::size_t size);
    // Flushes and closes the temporary file; false unless both worked.
    bool finish();

    // Makes the temporary file a copy of source, with normal attributes (a
    // read-only copy would block every later replacement). False when the copy
    // failed; whatever part of it was made goes with the temporary file.
    bool copyFrom(const std::string& source);
    // Gives the finished temporary file the attributes the target is to have.
    bool setAttributes(DWORD attributes);

    // Moves the temporary file over the target, once finish() or copyFrom()
    // has succeeded. A read-only target is not replaced (the system's move
    // does not refuse it everywhere). False when the target is left as it was.
    bool commit();

private:
    Services& sys_;
    std::string target_;
    std::string temp_;
    KernelHandle file_;
    bool created_ = false;  // something of the temporary file may be there
    bool ready_ = false;    // all of it is there
    bool committed_ = false;
};

}  // namespace platform
