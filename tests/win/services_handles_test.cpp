// A file read that fails gives its handle back, whether the failure comes back
// as an answer or as an exception.
#include "platform/process.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Allocations larger than this fail while an AllocationLimit is in force.
std::size_t allocationLimit = SIZE_MAX;

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes) : previous_(allocationLimit) { allocationLimit = bytes; }
    ~AllocationLimit() { allocationLimit = previous_; }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    std::size_t previous_;
};

}  // namespace

// The test program's own allocator, to make one allocation fail on purpose.
void* operator new(std::size_t size) {
    if (size <= allocationLimit) {
        if (void* block = std::malloc(size ? size : 1)) return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// The handles of this process as the system's handle table lists them
// (NtQuerySystemInformation, SystemHandleInformation, in Wine's layout).
unsigned long handlesInSystemTable() {
    struct Entry {
        ULONG processId;
        BYTE objectType;
        BYTE flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    struct Table {
        ULONG count;
        Entry entries[1];
    };
    using Query = LONG(WINAPI*)(ULONG infoClass, PVOID buffer, ULONG size, PULONG needed);
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);
    const auto query = platform::moduleFunction<Query>(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation");
    if (!query) return 0;
    std::vector<unsigned char> buffer(1 << 16);
    LONG status;
    ULONG needed = 0;
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0) return 0;
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    unsigned long count = 0;
    for (ULONG i = 0; i < table->count; ++i)
        if (table->entries[i].processId == GetCurrentProcessId()) ++count;
    return count;
}

// The number of handles this process holds. Wine answers GetProcessHandleCount
// with 0; the handle table counts there.
unsigned long openHandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
    return handlesInSystemTable();
}

class FailingRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The first exception of the process makes the unwinder's locks, which
        // hold handles; let that happen before anything is counted.
        try {
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
        }
        before = openHandleCount();
        ASSERT_GT(before, 0u) << "no way to count this process's handles";
    }

    platform::RealServices services;
    std::vector<std::uint8_t> data;
    unsigned long before = 0;
};

TEST_F(FailingRead, OfASourceWithoutASizeClosesIt) {
    // A pipe opens like a file, but has no size to read.
    const std::wstring name = L"\\\\.\\pipe\\murvane-read-" + std::to_wstring(GetCurrentProcessId());
    const platform::KernelHandle pipe(
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr));
    ASSERT_TRUE(pipe);
    before = openHandleCount();

    EXPECT_FALSE(services.readFile(platform::narrow(name), data));
    EXPECT_EQ(openHandleCount(), before);
}

TEST_F(FailingRead, ThatRunsOutOfMemoryClosesTheFile) {
    support::TempFolder folder;
    const std::string path = folder.path() + "picture.jpg";
    {
        const platform::KernelHandle file(CreateFileW(platform::widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        const std::vector<char> bytes(64 * 1024, 'x');
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    before = openHandleCount();
    {
        // The file opens; no room for its contents.
        const AllocationLimit limit(4096);
        EXPECT_THROW(services.readFile(path, data), std::bad_alloc);
    }
    EXPECT_EQ(openHandleCount(), before);
}

}  // namespace
