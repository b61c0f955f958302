// The timed exit of the real program: stored on, it counts down in the label,
// closes the program by itself and saves the settings on the way out.
#include "e2e/driver.h"

#include "app/control_ids.h"
#include "countdown/core/exit_message.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string message(int seconds) {
    return "Программа будет закрыта через " + std::to_string(seconds) + " " + countdown::secondsWord(seconds) + ".";
}

TEST(CountdownE2e, ClosesItselfAfterTheStoredSecondsAndSaves) {
    support::TempFolder dir;
    e2e::App app(dir.path());
    e2e::storeValue(app.iniPath(), "close", "1");
    e2e::storeValue(app.iniPath(), "sec", "5");
    e2e::storeValue(app.iniPath(), "fpath", dir.folder());

    const auto started = std::chrono::steady_clock::now();
    app.start();
    ASSERT_NE(app.mainWindow(), nullptr);
    const HWND label = app.control(IDC_LAB_CLOSE);
    const HWND cancel = app.control(IDC_PAN_CANCEL);
    // The label's texts until the program ends, polled: from the stored
    // seconds down, one a second, never going up. A loaded machine may miss
    // some of them; the wait ends with the process, not at a time.
    std::vector<int> counts;
    bool cancelEnabled = false;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            if (!app.running()) return true;
            const std::string text = e2e::windowText(label);
            int shown = 0;
            for (int n = 1; n <= 5; ++n)
                if (text == message(n)) shown = n;
            if (shown == 0) {
                // Only the design-time text before the start-up fills it in
                // (and none once the window is gone).
                EXPECT_TRUE(counts.empty() || text.empty()) << text;
            } else if (counts.empty() || counts.back() != shown) {
                counts.push_back(shown);
                if (shown < 5) cancelEnabled = cancelEnabled || IsWindowEnabled(cancel);
            }
            return false;
        },
        10min));
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 5);
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend())) << ::testing::PrintToString(counts);
    EXPECT_LT(counts.back(), 5) << "the count went down";
    EXPECT_TRUE(cancelEnabled);
    // It never closes before its time.
    EXPECT_GE(took, 4500ms);
    EXPECT_EQ(app.exitCode(), 0u);

    // The save wrote all ten keys, the ones the file did not have included.
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "close"), "1");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "sec"), "5");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "20");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "Selected"), "-1");
}

}  // namespace
