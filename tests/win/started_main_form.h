// The real main window started from stored settings, for the suites that drive
// it step by step: the keys go into a new settings file beside the executable
// (in a scratch folder) and the window's construction runs the start-up
// routine. The services record the timers and never make them, so every tick
// is the test's own.
#pragma once

#include "app/main_form.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wintest {

using app::Form1;
using app::TForm1;

template <class Services>
class StartedMainForm : public ::testing::Test {
protected:
    void SetUp() override { recordedErrors().clear(); }

    void TearDown() override {
        Form1 = nullptr;
        form.reset();
    }

    std::string iniPath() const { return exe.path() + "Murvane.ini"; }

    // A new settings file with fpath = folder and the keys of [Option], and
    // different of [Monitors] unless null; then a new main window.
    void startWith(const std::string& folder, std::vector<std::pair<std::string, std::string>> keys,
                   const char* different = nullptr) {
        Form1 = nullptr;
        form.reset();
        const std::wstring ini = platform::widen(iniPath());
        DeleteFileW(ini.c_str());
        keys.insert(keys.begin(), {"fpath", folder});
        for (const auto& [key, value] : keys)
            WritePrivateProfileStringW(L"Option", platform::widen(key).c_str(), platform::widen(value).c_str(),
                                       ini.c_str());
        if (different) WritePrivateProfileStringW(L"Monitors", L"different", platform::widen(different).c_str(), ini.c_str());
        for (const auto& [key, value] : libraryKeys)
            WritePrivateProfileStringW(L"Library", platform::widen(key).c_str(), platform::widen(value).c_str(),
                                       ini.c_str());
        services.timerCalls.clear();
        form = std::make_unique<TForm1>();
        Form1 = form.get();
    }

    // The timer's calls to the system from index `from` of the record on.
    std::vector<TimerCall> timerCalls(const ui::Timer& timer, std::size_t from = 0) const {
        std::vector<TimerCall> calls;
        for (std::size_t i = from; i < services.timerCalls.size(); ++i)
            if (services.timerCalls[i].hwnd == timer.handle() && services.timerCalls[i].id == timer.timerId())
                calls.push_back(services.timerCalls[i]);
        return calls;
    }

    // A tick as the system delivers it: through the event dispatcher.
    static void systemTick(const ui::Timer& timer) { SendMessageW(timer.handle(), WM_TIMER, timer.timerId(), 0); }

    // Keys of [Library] the next startWith stores too.
    std::vector<std::pair<std::string, std::string>> libraryKeys;

    support::TempFolder exe;
    Services services{exe.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    std::unique_ptr<TForm1> form;
};

}  // namespace wintest
