// The exit countdown on the real main window: armed by the start-up routine
// from the stored settings, driven tick by tick through Timer1, cancelled,
// restarted by "Применить настройки", and what a failed save at its end leaves.
// The timers are only recorded, never made: every tick here is fired by the test.
#include "support/win_test_support.h"
#include "win/started_main_form.h"

#include "app/main_form.h"
#include "countdown/core/exit_message.h"
#include "pictures_test_files.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using app::TForm1;
using app::Form1;

namespace {

using platform::narrow;
using platform::widen;

std::string message(long long seconds) {
    return "Программа будет закрыта через " + std::to_string(seconds) + " " + countdown::secondsWord(seconds) + ".";
}

// Stands in for the application object: the form is its main window, and the
// end of the program is only counted.
class RecordingHost : public ui::FormHost {
public:
    RecordingHost() : previous_(ui::formHost()) { ui::setFormHost(this); }
    ~RecordingHost() override { ui::setFormHost(previous_); }

    HWND ownerWindow() const override { return nullptr; }
    void formCreated(ui::Form&) override {}
    void formDestroyed(ui::Form& form) override {
        if (&form == main) main = nullptr;
    }
    void formVisibilityChanged(ui::Form&) override {}
    bool isMainForm(const ui::Form& form) const override { return &form == main; }
    void terminate() override { ++terminations; }
    void minimize() override {}

    ui::Form* main = nullptr;
    int terminations = 0;

private:
    ui::FormHost* previous_;
};

class SaveBreakingServices : public wintest::WatchingServices {
public:
    using WatchingServices::WatchingServices;
    bool replaceFile(const std::string& from, const std::string& to) override {
        if (writesFail) return false;
        return WatchingServices::replaceFile(from, to);
    }
    bool writesFail = false;
};

class CountdownExit : public wintest::StartedMainForm<SaveBreakingServices> {
protected:
    // Stores the keys (fpath: the empty executable folder unless given) and
    // creates the main window, the host's main window.
    void start(std::vector<std::pair<std::string, std::string>> keys) {
        host.terminations = 0;
        startWith(exe.path().substr(0, exe.path().size() - 1), std::move(keys));
        host.main = form.get();
    }

    std::string stored(const std::string& key) const {
        wchar_t buffer[256];
        DWORD n = GetPrivateProfileStringW(L"Option", widen(key).c_str(), L"<missing>", buffer, 256,
                                           widen(iniPath()).c_str());
        return narrow(buffer, static_cast<int>(n));
    }

    void expectCounting(const std::string& label) {
        EXPECT_TRUE(form->Timer1.enabled());
        EXPECT_EQ(form->Timer1.interval(), 1000u);
        const auto calls = timerCalls(form->Timer1);
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().set);
        EXPECT_EQ(calls.back().milliseconds, 1000u);
        EXPECT_FALSE(form->CB_Close.enabled());
        EXPECT_FALSE(form->RxSpin_Sec.enabled());
        EXPECT_FALSE(form->Lab_Sec.enabled());
        EXPECT_TRUE(form->Lab_Close.enabled());
        EXPECT_EQ(form->Lab_Close.text(), label);
        EXPECT_TRUE(form->Pan_Cancel.enabled());
        EXPECT_EQ(form->Pan_Cancel.font().color, ui::rgb(128, 0, 128));
    }

    // Label and button of a countdown that is not running.
    void expectIdleLook(const std::string& label) {
        EXPECT_FALSE(form->Lab_Close.enabled());
        EXPECT_EQ(form->Lab_Close.text(), label);
        EXPECT_FALSE(form->Pan_Cancel.enabled());
        EXPECT_EQ(form->Pan_Cancel.font().color, ui::rgb(128, 128, 128));
    }

    // The state after a cancel: everything of the countdown usable again.
    void expectCancelled(const std::string& label) {
        EXPECT_FALSE(form->Timer1.enabled());
        const auto calls = timerCalls(form->Timer1);
        ASSERT_FALSE(calls.empty());
        EXPECT_FALSE(calls.back().set) << "the system timer is still running";
        EXPECT_TRUE(form->CB_Close.enabled());
        EXPECT_TRUE(form->RxSpin_Sec.enabled());
        EXPECT_TRUE(form->Lab_Sec.enabled());
        expectIdleLook(label);
    }

    RecordingHost host;
};

TEST_F(CountdownExit, CountsDownFromTheStoredSecondsAndTheLastTickClosesAndSaves) {
    struct Case {
        const char* sec;
        int from;
    };
    const Case cases[] = {{"7", 7}, {"60", 60}, {"3", 5}, {"1000", 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("sec=") + c.sec);
        start({{"close", "1"}, {"sec", c.sec}});
        ASSERT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
        EXPECT_EQ(form->SecLeft, c.from);
        expectCounting(message(c.from));

        for (int left = c.from - 1; left >= 1; --left) {
            form->Timer1.tick();
            if (form->Lab_Close.text() != message(left)) {
                ADD_FAILURE() << "after " << c.from - left << " ticks: " << form->Lab_Close.text();
                break;
            }
        }
        EXPECT_EQ(host.terminations, 0);
        EXPECT_TRUE(form->Timer1.enabled());

        // What gets saved is the live state at the end, not what was loaded.
        ASSERT_TRUE(DeleteFileW(widen(iniPath()).c_str()));
        form->CB_Random.setChecked(true);
        form->Timer1.tick();
        EXPECT_EQ(host.terminations, 1);
        EXPECT_EQ(stored("close"), "1");
        EXPECT_EQ(stored("sec"), std::to_string(c.from));
        EXPECT_EQ(stored("random"), "1");
    }
}

TEST_F(CountdownExit, CancelStopsTheCountAndShowsTheFullValue) {
    start({{"close", "1"}, {"sec", "10"}});
    for (int i = 0; i < 3; ++i) form->Timer1.tick();
    ASSERT_EQ(form->Lab_Close.text(), message(7));

    form->Pan_Cancel.click();
    expectCancelled(message(10));
    EXPECT_EQ(form->SecLeft, 7);
    EXPECT_EQ(host.terminations, 0);

    // Toggling the box afterwards only follows with the field.
    const std::size_t mark = services.timerCalls.size();
    form->CB_Close.setChecked(false);
    EXPECT_FALSE(form->RxSpin_Sec.enabled());
    form->CB_Close.setChecked(true);
    EXPECT_TRUE(form->RxSpin_Sec.enabled());
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_TRUE(timerCalls(form->Timer1, mark).empty());

    // Applying starts it again from the field's value.
    form->Pan_Aply.click();
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    expectCounting(message(10));
    form->Timer1.tick();
    EXPECT_EQ(form->Lab_Close.text(), message(9));
}

TEST_F(CountdownExit, ApplyWhileCountingStartsOverWithAFreshPeriod) {
    start({{"close", "1"}, {"sec", "10"}});
    for (int i = 0; i < 4; ++i) form->Timer1.tick();
    ASSERT_EQ(form->Lab_Close.text(), message(6));

    const std::size_t mark = services.timerCalls.size();
    form->Pan_Aply.click();
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    // The running system timer was dropped and a new one-second one made.
    const auto calls = timerCalls(form->Timer1, mark);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_FALSE(calls.front().set);
    EXPECT_TRUE(calls.back().set);
    EXPECT_EQ(calls.back().milliseconds, 1000u);
    EXPECT_EQ(form->SecLeft, 10);
    expectCounting(message(6));  // the label waits for the next tick

    for (int left = 9; left >= 1; --left) {
        form->Timer1.tick();
        EXPECT_EQ(form->Lab_Close.text(), message(left));
    }
    EXPECT_EQ(host.terminations, 0);
    form->Timer1.tick();
    EXPECT_EQ(host.terminations, 1);
}

TEST_F(CountdownExit, CheckingChangeTimeWhileCountingLeavesTheTimerAlone) {
    enum class Then { RunOut, Cancel, Apply };
    for (Then then : {Then::RunOut, Then::Cancel, Then::Apply}) {
        SCOPED_TRACE(static_cast<int>(then));
        start({{"close", "1"}, {"sec", "6"}});
        form->Timer1.tick();
        form->Timer1.tick();
        const std::size_t mark = services.timerCalls.size();

        form->CB_ChangeTime.setChecked(true);
        EXPECT_FALSE(form->CB_Close.checked());
        EXPECT_FALSE(form->CB_Close.enabled());
        EXPECT_FALSE(form->RxSpin_Sec.enabled());
        EXPECT_FALSE(form->Lab_Sec.enabled());
        EXPECT_TRUE(form->Timer1.enabled());
        EXPECT_TRUE(timerCalls(form->Timer1, mark).empty());
        EXPECT_TRUE(form->Pan_Cancel.enabled());
        form->Timer1.tick();
        EXPECT_EQ(form->Lab_Close.text(), message(3));

        switch (then) {
        case Then::RunOut:
            form->Timer1.tick();
            form->Timer1.tick();
            EXPECT_EQ(host.terminations, 0);
            form->Timer1.tick();
            EXPECT_EQ(host.terminations, 1);
            EXPECT_EQ(stored("changetime"), "1");
            EXPECT_EQ(stored("close"), "0");
            break;
        case Then::Cancel:
            form->Pan_Cancel.click();
            expectCancelled(message(6));
            EXPECT_FALSE(form->CB_Close.checked());
            break;
        case Then::Apply:
            // CB_Close is no longer checked: the countdown stays stopped, and its
            // label and button say so, as after a cancel.
            form->Pan_Aply.click();
            EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
            EXPECT_FALSE(form->Timer1.enabled());
            expectIdleLook(message(6));
            break;
        }
    }
}

TEST_F(CountdownExit, StartUpStepFailingAfterTheStopLeavesTheIdleLook) {
    pictures_test::writeFile(exe.path() + "a.bmp", pictures_test::makeBmp(4, 3));
    start({{"close", "1"}, {"sec", "10"}, {"Selected", "0"}});
    ASSERT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    for (int i = 0; i < 3; ++i) form->Timer1.tick();
    ASSERT_EQ(form->Lab_Close.text(), message(7));

    // The preview of the selected picture fails after both timers were stopped.
    pictures_test::writeFile(exe.path() + "a.bmp", "not a picture");
    ui::runEvent([&] { form->Pan_Aply.click(); });  // as the click's dispatcher runs it
    ASSERT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_FALSE(form->Timer1.enabled());
    const auto calls = timerCalls(form->Timer1);
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().set);
    expectIdleLook(message(10));
}

TEST_F(CountdownExit, FailedSaveAtTheEndStopsTheCountdownAndIsReported) {
    start({{"close", "1"}, {"sec", "5"}});
    for (int i = 0; i < 4; ++i) systemTick(form->Timer1);
    ASSERT_EQ(form->Lab_Close.text(), message(1));

    services.writesFail = true;
    systemTick(form->Timer1);
    ASSERT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_EQ(wintest::recordedErrors()[0], "Unable to write to " + iniPath());
    EXPECT_EQ(host.terminations, 0);
    // No second attempt and no second message while the first is open.
    expectCancelled(message(5));

    // Once the file can be written, applying arms it again and it ends the program.
    services.writesFail = false;
    form->Pan_Aply.click();
    expectCounting(message(5));
    for (int i = 0; i < 5; ++i) systemTick(form->Timer1);
    EXPECT_EQ(host.terminations, 1);
    EXPECT_EQ(wintest::recordedErrors().size(), 1u);
}

TEST_F(CountdownExit, NoTimerToGiveLeavesTheControlsIdle) {
    services.timersAvailable = false;
    start({{"close", "1"}, {"sec", "8"}});
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{"Not enough timers available"});
    EXPECT_FALSE(form->Lab_Close.enabled());
    EXPECT_FALSE(form->Pan_Cancel.enabled());
    EXPECT_EQ(form->Pan_Cancel.font().color, ui::rgb(128, 128, 128));
}

TEST_F(CountdownExit, CloseBoxOnlyEnablesTheSecondsField) {
    start({{"close", "0"}, {"sec", "30"}});
    EXPECT_FALSE(form->RxSpin_Sec.enabled());
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_EQ(form->Lab_Close.text(), message(30));

    form->CB_Close.setChecked(true);
    EXPECT_TRUE(form->RxSpin_Sec.enabled());
    form->CB_Close.setChecked(false);
    EXPECT_FALSE(form->RxSpin_Sec.enabled());
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_TRUE(timerCalls(form->Timer1).empty() || !timerCalls(form->Timer1).back().set);
    EXPECT_FALSE(form->Pan_Cancel.enabled());

    // The periodic change wins over a stored timed exit.
    start({{"close", "1"}, {"changetime", "1"}, {"sec", "30"}});
    EXPECT_FALSE(form->CB_Close.checked());
    EXPECT_FALSE(form->CB_Close.enabled());
    EXPECT_FALSE(form->RxSpin_Sec.enabled());
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_FALSE(form->Pan_Cancel.enabled());
}

TEST_F(CountdownExit, LabelFollowsTheFieldAsItIsTyped) {
    start({{"close", "0"}, {"sec", "30"}});
    form->CB_Close.setChecked(true);
    form->show();
    const HWND edit = form->RxSpin_Sec.handle();
    form->RxSpin_Sec.setFocus();

    struct Step {
        const char* keys;  // "\b" erases the last character
        const char* text;  // the field afterwards
        int shown;
    };
    form->RxSpin_Sec.setText("");
    EXPECT_EQ(form->Lab_Close.text(), message(5));
    const Step steps[] = {
        {"1", "1", 1}, {"2", "12", 12}, {"0", "120", 120}, {"\b", "12", 12},
        {"\b\b", "", 5}, {"-", "-", 5}, {"3", "-3", -3}, {"\b\b9", "9", 9}, {"99", "999", 999},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        wintest::type(edit, s.keys);
        EXPECT_EQ(form->RxSpin_Sec.text(), s.text);
        EXPECT_EQ(form->Lab_Close.text(), message(s.shown));
    }

    // Leaving the field clamps the value, and the label follows.
    form->CB_Close.setFocus();
    EXPECT_EQ(form->RxSpin_Sec.text(), "900");
    EXPECT_EQ(form->Lab_Close.text(), message(900));
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
    form->hide();
}

}  // namespace
