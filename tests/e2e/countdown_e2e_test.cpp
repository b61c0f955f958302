// The timed exit of the real program: stored on, it counts down in the label,
// closes the program by itself and saves the settings on the way out.
#include "e2e/driver.h"

#include "app/control_ids.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

std::string message(int seconds) {
    return "Программа будет закрыта через " + std::to_string(seconds) + " секунд.";
}

void store(const std::string& ini, const char* key, const std::string& value) {
    WritePrivateProfileStringA("Option", key, value.c_str(), ini.c_str());
}

TEST(CountdownE2e, ClosesItselfAfterTheStoredSecondsAndSaves) {
    support::TempFolder dir;
    e2e::App app(dir.path());
    store(app.iniPath(), "close", "1");
    store(app.iniPath(), "sec", "5");
    store(app.iniPath(), "fpath", dir.path().substr(0, dir.path().size() - 1));

    const auto started = std::chrono::steady_clock::now();
    app.start();
    ASSERT_NE(app.mainWindow(), nullptr);
    const HWND label = app.control(IDC_LAB_CLOSE);
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::windowText(label) == message(3); }, 10s))
        << e2e::windowText(label);
    EXPECT_TRUE(IsWindowEnabled(app.control(IDC_PAN_CANCEL)));

    ASSERT_TRUE(app.waitForExit(20s));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 4500ms);
    EXPECT_LE(took, 15s);
    EXPECT_EQ(app.exitCode(), 0u);

    // The save wrote all ten keys, the ones the file did not have included.
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "close"), "1");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "sec"), "5");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "min"), "20");
    EXPECT_EQ(e2e::iniValue(app.iniPath(), "Selected"), "-1");
}

}  // namespace
