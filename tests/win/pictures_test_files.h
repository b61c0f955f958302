// Fixtures of the picture tests: folders and attributes, picture files made on
// the spot (support/picture_files.h), and services that record what the
// program asks of the system.
#pragma once

#include "platform/services.h"
#include "platform/text.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "support/win_desktop_recorder.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures_test {

using platform::narrow;
using platform::widen;

using support::bmpBitCount;
using support::makeBmp;
using support::makeJpeg;
using support::readFile;
using support::writeFile;

inline bool exists(const std::string& path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void makeFolder(const std::string& path) {
    if (!CreateDirectoryW(widen(path).c_str(), nullptr)) throw std::runtime_error("cannot make " + path);
}

inline void setAttributes(const std::string& path, DWORD attributes) {
    if (!SetFileAttributesW(widen(path).c_str(), attributes)) throw std::runtime_error("cannot set attributes");
}

// The real services with the executable moved into a folder of the test's, and
// the desktop and the registry only watched, never touched.
class PictureServices : public wintest::DesktopRecorder<platform::RealServices> {
public:
    std::string exeFolder;  // with trailing backslash
    std::string decimal = ".";

    std::string exeFileName() override { return exeFolder + "murvane.exe"; }
    std::string decimalSeparator() override { return decimal; }

    // The system's clock moves tickStep milliseconds at every look.
    std::uint64_t clock = 0;
    std::uint64_t tickStep = 0;
    std::uint64_t tickCount() override { return clock += tickStep; }

    // Bytes of files read so far, whole or a piece at a time.
    std::uint64_t bytesRead = 0;
    bool readFile(const std::string& path, std::vector<std::uint8_t>& data) override {
        const bool ok = RealServices::readFile(path, data);
        bytesRead += data.size();
        return ok;
    }
    bool readFileAt(HANDLE file, std::uint64_t offset, void* data, std::size_t size, std::size_t& got) override {
        const bool ok = RealServices::readFileAt(file, offset, data, size, got);
        bytesRead += got;
        return ok;
    }
};

// A file of that size whose first bytes are start and the rest zeros (sparse
// where the file system can).
inline void writeLargeFile(const std::string& path, const std::string& start, std::int64_t size) {
    writeFile(path, start);
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    const bool ok = file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                    SetEndOfFile(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok) throw std::runtime_error("cannot make " + path);
}

}  // namespace pictures_test
