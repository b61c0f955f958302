// Runs the in-process tests under one application object, as the program has
// one; errors caught by the event dispatcher are recorded instead of shown.
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "app/resource.h"
#include "platform/process.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

namespace {

// Every test starts with no recorded error, whatever ran before it (the suite
// also runs shuffled).
class FreshErrorRecord : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { wintest::recordedErrors().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
    // As in the program: COM in an apartment on this, the GUI thread.
    const platform::ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application application(IDI_MURVANE);
    application.setTitle(help::kApplicationTitle);
    wintest::installErrorRecorder();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshErrorRecord);
    return RUN_ALL_TESTS();
}
