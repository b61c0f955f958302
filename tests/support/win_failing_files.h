// Services that break one step of writing a file beside its target and moving
// it over the target, to show that a failure there loses nothing. Base is the
// services the test needs otherwise (the real ones, or watching ones).
#pragma once

#include "platform/services.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wintest {

// The steps, in the order a file goes through them. Read is the reading of
// the old file before the new one is made; Copy stands for Create, Write,
// Flush and Close where the new file is a copy of another.
enum class FileStep { None, Read, Create, Write, Flush, Close, Copy, Replace };

template <class Base>
class FailingFiles : public Base {
public:
    using Base::Base;

    FileStep failAt = FileStep::None;
    // With failAt Write: the bytes the disk takes before it is full. The write
    // that goes past them writes what fits, then fails.
    std::uint64_t room = 0;

    std::vector<std::string> created;  // every path a file was created at
    std::uint64_t written = 0;         // bytes written, all files together
    std::size_t writeCalls = 0;        // writeFileAt calls, all files together

    bool readFile(const std::string& path, std::vector<std::uint8_t>& data) override {
        if (failAt == FileStep::Read) return false;
        return Base::readFile(path, data);
    }
    platform::KernelHandle createFile(const std::string& path) override {
        created.push_back(path);
        if (failAt == FileStep::Create) return {};
        return Base::createFile(path);
    }
    bool writeFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size) override {
        ++writeCalls;
        if (failAt == FileStep::Write && written + size > room) {
            const std::size_t fits = static_cast<std::size_t>(room - std::min(room, written));
            if (fits != 0) Base::writeFileAt(file, offset, data, fits);
            written += fits;
            return false;
        }
        written += size;
        return Base::writeFileAt(file, offset, data, size);
    }
    bool flushFile(HANDLE file) override { return Base::flushFile(file) && failAt != FileStep::Flush; }
    bool closeFile(platform::KernelHandle file) override {
        return Base::closeFile(std::move(file)) && failAt != FileStep::Close;
    }
    // A copy that fails writes half of the file first.
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override {
        if (failAt != FileStep::Copy) return Base::copyFile(from, to, failIfExists);
        std::vector<std::uint8_t> whole;
        if (!Base::readFile(from, whole)) return false;
        platform::KernelHandle file = Base::openFileForWriting(to);
        if (file) Base::writeFileAt(file.get(), 0, whole.data(), whole.size() / 2);
        return false;
    }
    bool replaceFile(const std::string& from, const std::string& to) override {
        if (failAt == FileStep::Replace) return false;
        return Base::replaceFile(from, to);
    }
};

}  // namespace wintest
