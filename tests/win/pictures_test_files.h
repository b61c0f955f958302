// Fixtures of the picture tests: a scratch folder, picture files made on the
// spot, and services that record what the program asks of the system.
#pragma once

#include "platform/services.h"
#include "platform/text.h"

#include <windows.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures_test {

using platform::narrow;
using platform::widen;

inline void removeTree(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}

// A new folder under the system's temporary folder, without a trailing
// backslash, removed with its content at the end. The current directory is put
// back as it was.
class ScratchFolder {
public:
    ScratchFolder() {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        wchar_t saved[MAX_PATH + 1];
        GetCurrentDirectoryW(MAX_PATH + 1, saved);
        savedDirectory_ = saved;
        static unsigned counter = 0;
        for (;;) {
            std::wstringstream name;
            name << base << L"murvane-pictures-" << GetCurrentProcessId() << L"-" << ++counter;
            if (CreateDirectoryW(name.str().c_str(), nullptr)) {
                // The long path as the system reports it (GetTempPath may give a short one).
                wchar_t full[MAX_PATH + 1];
                GetLongPathNameW(name.str().c_str(), full, MAX_PATH + 1);
                path_ = narrow(full);
                return;
            }
        }
    }
    ~ScratchFolder() {
        SetCurrentDirectoryW(savedDirectory_.c_str());
        removeTree(widen(path_));
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
    std::wstring savedDirectory_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(widen(path).c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(widen(path).c_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool exists(const std::string& path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void makeFolder(const std::string& path) {
    if (!CreateDirectoryW(widen(path).c_str(), nullptr)) throw std::runtime_error("cannot make " + path);
}

inline void setAttributes(const std::string& path, DWORD attributes) {
    if (!SetFileAttributesW(widen(path).c_str(), attributes)) throw std::runtime_error("cannot set attributes");
}

// A JPEG of width x height with 1 (gray) or 3 (colour) components: a gradient.
inline std::string makeJpeg(int width, int height, int components = 3) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < components; ++k)
                row[static_cast<std::size_t>(x) * components + k] =
                    static_cast<JSAMPLE>((x * 255 / (width > 1 ? width - 1 : 1) + k * 80 + c.next_scanline) & 255);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// An uncompressed 24-bit bottom-up BMP of width x height.
inline std::string makeBmp(int width, int height) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    std::string b(54 + imageSize, '\0');
    auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54 + imageSize, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageSize, 4);
    for (std::uint32_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
    return b;
}

// The bits per pixel a BMP file's info header gives.
inline int bmpBitCount(const std::string& bmp) {
    if (bmp.size() < 30 || bmp.compare(0, 2, "BM") != 0) return 0;
    return static_cast<unsigned char>(bmp[28]) | (static_cast<unsigned char>(bmp[29]) << 8);
}

// The real services with the executable moved into a folder of the test's, and
// the desktop and the registry only watched, never touched.
class PictureServices : public platform::RealServices {
public:
    std::string exeFolder;  // with trailing backslash
    int bitsPerPixel = 32;
    bool registryWorks = true;
    std::string decimal = ".";

    std::vector<std::string> wallpapers;  // paths handed to the system
    std::vector<std::string> registryWrites;  // "key|name|value|create|flush"

    std::string exeFileName() override { return exeFolder + "murvane.exe"; }
    int displayBitsPerPixel() override { return bitsPerPixel; }
    bool setDeskWallpaper(const std::string& path) override {
        wallpapers.push_back(path);
        return true;
    }
    platform::RegResult regWriteString(platform::RegRoot root, const std::string& key, const std::string& name,
                                       const std::string& value, bool create, bool flush) override {
        registryWrites.push_back(std::string(root == platform::RegRoot::CurrentUser ? "HKCU\\" : "HKLM\\") + key +
                                 "|" + name + "|" + value + "|" + (create ? "create" : "open") + "|" +
                                 (flush ? "flush" : "noflush"));
        return registryWorks ? platform::RegResult::Done : platform::RegResult::NotOpened;
    }
    std::string decimalSeparator() override { return decimal; }
};

}  // namespace pictures_test
