// What the process sets up for itself: a path of any length, a DLL from the
// system folder only, and the COM apartment of the GUI thread.
#include "platform/process.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <thread>

namespace {

// GetModuleFileNameW's answer for a path of the given text: the whole text and
// its length when it fits with its terminator, otherwise as much as fits and
// the size itself; terminated (as from Vista on) or not (as on XP).
struct ModuleFileNameLike {
    std::wstring text;
    bool terminatesCut;
    int calls = 0;

    DWORD operator()(wchar_t* buffer, DWORD size) {
        ++calls;
        if (text.size() < size) {
            text.copy(buffer, text.size());
            buffer[text.size()] = L'\0';
            return static_cast<DWORD>(text.size());
        }
        text.copy(buffer, size);
        if (terminatesCut) {
            buffer[size - 1] = L'\0';
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
        } else {
            SetLastError(ERROR_SUCCESS);
        }
        return size;
    }
};

std::wstring pathOfLength(size_t length) {
    std::wstring path = L"C:\\";
    while (path.size() < length) path += (path.size() % 50 == 0) ? L'\\' : static_cast<wchar_t>(L'a' + path.size() % 26);
    path.resize(length);
    return path;
}

TEST(Process, APathOfAnyLengthIsReadWhole) {
    // 261 is the first buffer's size: a path of 260 characters just fits.
    for (size_t length : {3u, 259u, 260u, 261u, 262u, 521u, 522u, 1000u, 32767u}) {
        for (bool terminatesCut : {true, false}) {
            SCOPED_TRACE(std::to_string(length) + (terminatesCut ? " terminated" : " unterminated"));
            ModuleFileNameLike read{pathOfLength(length), terminatesCut};
            EXPECT_EQ(platform::readGrowing(std::ref(read)), read.text);
        }
    }
}

TEST(Process, ACallThatFailsGivesNoPath) {
    int calls = 0;
    EXPECT_EQ(platform::readGrowing([&](wchar_t*, DWORD) -> DWORD {
                  ++calls;
                  return 0;
              }),
              L"");
    EXPECT_EQ(calls, 1);
    // A text that never fits ends the growing too.
    EXPECT_EQ(platform::readGrowing([](wchar_t*, DWORD size) { return size; }), L"");
}

TEST(Process, TheExecutablesPathIsTheSystemsOne) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH + 1);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(platform::moduleFileName(nullptr), std::wstring(buffer, length));
}

TEST(Process, ASystemLibraryComesFromTheSystemFolder) {
    const platform::Module mpr = platform::loadSystemLibrary(L"mpr.dll");
    ASSERT_TRUE(mpr);
    wchar_t system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
    const std::wstring path = platform::moduleFileName(mpr.get());
    EXPECT_EQ(CompareStringOrdinal(path.c_str(), static_cast<int>(length), system, static_cast<int>(length), TRUE),
              CSTR_EQUAL)
        << platform::narrow(path);
    EXPECT_NE(platform::moduleFunction<FARPROC>(mpr.get(), "WNetGetConnectionW"), nullptr);
    EXPECT_FALSE(platform::loadSystemLibrary(L"no-such-library-murvane.dll"));
}

TEST(Process, ComIsJoinedOnlyWhenFirstNeededAndLeftWithItsOwner) {
    std::thread([] {
        // Without an owner, need() leaves the thread's apartment alone.
        platform::ComOnDemand::need();
        HRESULT free = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(free, S_OK);
        if (SUCCEEDED(free)) CoUninitialize();
        {
            platform::ComOnDemand com;
            EXPECT_FALSE(com.joined());
            free = CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // not yet in an apartment
            EXPECT_EQ(free, S_OK);
            if (SUCCEEDED(free)) CoUninitialize();
            platform::ComOnDemand::need();
            platform::ComOnDemand::need();
            EXPECT_TRUE(com.joined());
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        }
        free = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(free, S_OK);
        if (SUCCEEDED(free)) CoUninitialize();
    }).join();
}

TEST(Process, TheApartmentIsSingleThreadedAndLeftAtTheEnd) {
    // On a thread of its own, so that the test runner's thread stays as it is.
    std::thread([] {
        {
            const platform::ComApartment apartment;
            EXPECT_TRUE(apartment.initialized());
            // A thread in a single-threaded apartment cannot join the multithreaded one.
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        }
        // Left: the thread may now choose again.
        const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(again, S_OK);
        if (SUCCEEDED(again)) CoUninitialize();
    }).join();
}

}  // namespace
