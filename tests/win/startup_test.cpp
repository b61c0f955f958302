// The start-up routine, the save, apply and close, in process: stored settings
// texts in, control states out, and back into the file.
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "support/win_failing_files.h"
#include "support/win_test_support.h"

#include "app/main_form.h"
#include "pictures/wallpaper.h"
#include "platform/core/paths.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "settings/autorun.h"
#include "settings/ini_file.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

using app::TForm1;

namespace {

using support::readFile;
using support::writeFile;

// The real services with the program in a temporary folder; the settings file
// and the autorun keys can be made to refuse writes.
class StartupServices : public wintest::FailingFiles<wintest::RunKeyServices> {
public:
    using FailingFiles::FailingFiles;

    // Stands for a settings file that is a symbolic link to linkTarget (Wine
    // cannot make one).
    bool fileIdentity(const std::string& path, std::string& finalPath, DWORD& names) override {
        if (!WatchingServices::fileIdentity(path, finalPath, names)) return false;
        if (!linkTarget.empty() && path == linkOf) finalPath = linkTarget;
        return true;
    }
    // Stands for a code page without Cyrillic letters.
    bool toAnsi(const std::string& utf8, std::string& ansi) override {
        if (ansiLacksCyrillic && utf8.find("\xD0") != std::string::npos) return false;
        return WatchingServices::toAnsi(utf8, ansi);
    }
    bool ansiLacksCyrillic = false;
    std::string linkOf, linkTarget;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        app_.setTitle(help::kApplicationTitle);
    }
    void TearDown() override {
        form_.reset();
        // A close may have asked the loop to end; nothing of it may leak into the next test.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    std::string ini() const { return folder_.path() + "Murvane.ini"; }

    // The texts of the application-wide error messages shown so far.
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& box : services_.boxes) {
            EXPECT_EQ(box.caption, "Murvane  ver 1.1");
            EXPECT_EQ(box.flags & (MB_ICONERROR | MB_OK), UINT(MB_ICONERROR | MB_OK));
            texts.push_back(box.text);
        }
        return texts;
    }

    TForm1& start(const std::string* iniText = nullptr) {
        if (iniText) writeFile(ini(), *iniText);
        form_ = std::make_unique<TForm1>();
        return *form_;
    }
    TForm1& start(const std::string& iniText) { return start(&iniText); }

    support::TempFolder folder_;
    StartupServices services_{folder_.path() + "murvane.exe"};
    platform::ScopedServices scoped_{services_};
    ui::Application app_;
    std::unique_ptr<TForm1> form_;
};

struct Loaded {
    const char* ini;
    bool autorun, change, changetime, random, hide, close;
    int min, sec;
    bool closeEnabled, secEnabled, minEnabled;
};

TEST_F(Startup, StoredTextsBecomeControlStates) {
    const Loaded cases[] = {
        // No file at all: the defaults.
        {"", false, false, false, false, false, false, 20, 60, true, false, false},
        {"[Option]\r\nautorun=1\r\nchange=1\r\nrandom=1\r\nhide=0\r\nmin=5\r\nsec=7\r\n",
         true, true, false, true, false, false, 5, 7, true, false, false},
        // Any integer but 0 is on; words and empty values are off.
        {"[Option]\r\nautorun=2\r\nchange=0x1\r\nrandom=-1\r\nhide=true\r\nchangetime=yes\r\nclose=\r\n",
         true, true, false, true, false, false, 20, 60, true, false, false},
        // Out-of-range numbers are clamped by the fields.
        {"[Option]\r\nmin=0\r\nsec=1000\r\n", false, false, false, false, false, false, 1, 900, true, false, false},
        {"[Option]\r\nmin=1000\r\nsec=3\r\n", false, false, false, false, false, false, 720, 5, true, false, false},
        {"[Option]\r\nmin=  $1E\r\nsec=+45\r\n", false, false, false, false, false, false, 30, 45, true, false, false},
        // The periodic change wins over the timed exit.
        {"[Option]\r\nchangetime=1\r\nclose=1\r\n", false, false, true, false, false, false, 20, 60, false, false, true},
        {"[Option]\r\nclose=1\r\nsec=9\r\n", false, false, false, false, false, true, 20, 9, false, false, false},
        // Key names match without regard to case, as the profile functions do.
        {"[option]\r\nAUTORUN=1\r\n", true, false, false, false, false, false, 20, 60, true, false, false},
    };
    for (const Loaded& c : cases) {
        SCOPED_TRACE(c.ini);
        DeleteFileW(platform::widen(ini()).c_str());
        TForm1& f = *c.ini ? start(std::string(c.ini)) : start();
        EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
        EXPECT_EQ(f.CB_Autorun.checked(), c.autorun);
        EXPECT_EQ(f.CB_Change.checked(), c.change);
        EXPECT_EQ(f.CB_ChangeTime.checked(), c.changetime);
        EXPECT_EQ(f.CB_Random.checked(), c.random);
        EXPECT_EQ(f.CB_Hide.checked(), c.hide);
        EXPECT_EQ(f.CB_Close.checked(), c.close);
        EXPECT_EQ(f.RxSpin_Min.value(), c.min);
        EXPECT_EQ(f.RxSpin_Sec.value(), c.sec);
        EXPECT_EQ(f.RxSpin_Min.enabled(), c.minEnabled);
        EXPECT_EQ(f.FLBox.itemIndex(), -1);
        EXPECT_FALSE(f.Timer2.enabled());
        if (!c.close) {
            EXPECT_EQ(f.CB_Close.enabled(), c.closeEnabled);
            EXPECT_EQ(f.RxSpin_Sec.enabled(), c.secEnabled);
            EXPECT_FALSE(f.Timer1.enabled());
        }
        // Reading never writes: the start creates no file.
        if (!*c.ini) {
            EXPECT_EQ(GetFileAttributesW(platform::widen(ini()).c_str()), INVALID_FILE_ATTRIBUTES);
        }
        form_.reset();
        services_.boxes.clear();
    }
}

TEST_F(Startup, HintsAndHiddenStart) {
    TForm1& f = start(std::string("[Option]\r\nhide=1\r\n"));
    EXPECT_EQ(f.SText_Post.hint(), "Написать автору:\r\nAuthor@Murvane.example.com");
    EXPECT_FALSE(app_.showMainForm());
}

struct Failure {
    const char* ini;
    const char* message;
    int min, sec;
};

TEST_F(Startup, AStoredNumberThatIsNoIntegerAbandonsTheRoutine) {
    const Failure cases[] = {
        {"[Option]\r\nhide=1\r\nautorun=1\r\nmin=abc\r\n", "'abc' is not a valid integer value", 240, 500},
        {"[Option]\r\nhide=1\r\nmin=\r\n", "'' is not a valid integer value", 240, 500},
        {"[Option]\r\nhide=1\r\nmin=20.5\r\n", "'20.5' is not a valid integer value", 240, 500},
        {"[Option]\r\nhide=1\r\nmin=7\r\nsec=60 s\r\n", "'60 s' is not a valid integer value", 7, 500},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.ini);
        services_.boxes.clear();
        ui::Application app;  // a fresh show-at-start switch
        app.setTitle(help::kApplicationTitle);
        TForm1& f = start(std::string(c.ini));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], std::string(c.message) + ".");
        // The switches were read before the failing step; the rest keeps its design state.
        EXPECT_TRUE(f.CB_Hide.checked());
        EXPECT_EQ(f.RxSpin_Min.value(), c.min);
        EXPECT_EQ(f.RxSpin_Sec.value(), c.sec);
        // Step 8 never ran: the window is shown even though hide is stored.
        EXPECT_TRUE(app.showMainForm());
        EXPECT_EQ(f.SText_Post.hint(), "");
        EXPECT_FALSE(f.Timer1.enabled());
        EXPECT_FALSE(f.Timer2.enabled());
        form_.reset();
    }
}

TEST_F(Startup, SaveWritesTheTenKeysInOrder) {
    TForm1& f = start();
    f.CB_Autorun.setChecked(true);
    f.CB_Random.setChecked(true);
    f.RxSpin_Min.setValue(45);
    f.Pan_SaveClick(&f);
    const std::string folder = f.DLBox.folder();
    EXPECT_EQ(readFile(ini()),
              "[Option]\r\nautorun=1\r\nchange=0\r\nchangetime=0\r\nrandom=1\r\nhide=0\r\nclose=0\r\n"
              "min=45\r\nsec=60\r\nfpath=" + folder + "\r\nSelected=-1\r\nSelectedName=\r\n");
    // Then the autorun entry, into the machine's existing Run key.
    EXPECT_EQ(services_.machine.calls,
              std::vector<std::string>{"write \"" + folder_.path() + "murvane.exe\" open flush"});
    EXPECT_TRUE(services_.machine.holds);

    // Unchecked: the entry is deleted, and a missing one is no error.
    f.CB_Autorun.setChecked(false);
    f.Pan_SaveClick(&f);
    EXPECT_EQ(services_.machine.calls.back(), "delete");
    EXPECT_FALSE(services_.machine.holds);
}

TEST_F(Startup, AnExecutableFolderLongerThanMaxPathIsNeverCut) {
    // A real folder of 300-odd characters, made one level at a time.
    std::string folder = folder_.path();
    std::vector<std::string> made;
    while (folder.size() <= MAX_PATH + 40) {
        folder += std::string(60, 'd') + "\\";
        ASSERT_TRUE(CreateDirectoryW(platform::widen(folder).c_str(), nullptr)) << folder.size();
        made.push_back(folder);
    }
    StartupServices longServices{folder + "murvane.exe"};
    platform::ScopedServices scoped{longServices};
    const std::string longIni = folder + "Murvane.ini";
    writeFile(longIni, "[Option]\r\nmin=7\r\n");
    TForm1& f = start();
    EXPECT_EQ(f.ExePath, folder);
    EXPECT_EQ(f.RxSpin_Min.value(), 7);  // read, however long the path
    EXPECT_EQ(pictures::wallpaperBmpPath(), folder + "murvane.bmp");

    // The settings file goes beside the executable, however long the path.
    EXPECT_NO_THROW(f.Pan_SaveClick(&f));
    EXPECT_NE(readFile(longIni).find("min=7\r\n"), std::string::npos);
    EXPECT_NE(readFile(longIni).find("Selected=-1"), std::string::npos);
    EXPECT_FALSE(support::temporaryFileLeft(longIni));
    // Nothing went to a folder of a cut path on the way.
    for (const std::string& level : made) {
        if (level != folder) {
            EXPECT_EQ(GetFileAttributesW(platform::widen(level + "Murvane.ini").c_str()), INVALID_FILE_ATTRIBUTES);
        }
    }
    form_.reset();
    DeleteFileW(platform::widen(longIni).c_str());
    for (auto level = made.rbegin(); level != made.rend(); ++level) RemoveDirectoryW(platform::widen(*level).c_str());
}

TEST_F(Startup, SaveKeepsTheRestOfAnExistingFile) {
    TForm1& f = start(std::string("; my notes\r\n[Other]\r\nmin=3\r\n[Option]\r\nextra=keep me\r\nmin=5\r\n[Last]\r\nx=1\r\n"));
    f.RxSpin_Sec.setValue(90);
    f.Pan_SaveClick(&f);
    const std::string after = readFile(ini());
    // Other sections, other keys and the comment stay; the key that existed is
    // replaced in place and the new ones follow at the end of the section.
    EXPECT_EQ(after.rfind("; my notes\r\n[Other]\r\nmin=3\r\n[Option]\r\nextra=keep me\r\nmin=5\r\n", 0), 0u) << after;
    EXPECT_NE(after.find("sec=90\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("[Last]\r\nx=1\r\n"), std::string::npos) << after;
}

TEST_F(Startup, AFailedSaveLeavesTheOldFileWhole) {
    using Step = wintest::FileStep;
    services_.room = 16;  // the failing write stops part-way through the temporary file
    const std::string old = "; other program\r\n[Option]\r\nmin=5\r\n\r\n[Theirs]\r\nkey=value\r\n";
    TForm1& f = start(old);
    f.CB_Autorun.setChecked(true);
    f.RxSpin_Min.setValue(44);
    for (Step step : {Step::Read, Step::Create, Step::Write, Step::Flush, Step::Close, Step::Replace}) {
        SCOPED_TRACE(static_cast<int>(step));
        services_.failAt = step;
        try {
            f.Pan_SaveClick(&f);
            ADD_FAILURE() << "the save went through";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini());
        }
        EXPECT_EQ(readFile(ini()), old);
        EXPECT_FALSE(support::temporaryFileLeft(ini()));
        // The autorun entry is not touched.
        EXPECT_TRUE(services_.machine.calls.empty());
        EXPECT_TRUE(services_.user.calls.empty());
    }
    // A read-only file is not replaced either.
    services_.failAt = Step::None;
    SetFileAttributesW(platform::widen(ini()).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_THROW(f.Pan_SaveClick(&f), std::runtime_error);
    SetFileAttributesW(platform::widen(ini()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readFile(ini()), old);

    // A leftover temporary file, even a read-only one, does not stand in the way, and goes.
    const std::string leftover = platform::temporaryPathFor(ini(), 0x1234);
    writeFile(leftover, "[Option]\r\nmin=1\r\n");
    SetFileAttributesW(platform::widen(leftover).c_str(), FILE_ATTRIBUTE_READONLY);
    f.Pan_SaveClick(&f);
    const std::string saved = readFile(ini());
    EXPECT_EQ(saved.rfind("; other program\r\n[Option]\r\nmin=44\r\nautorun=1\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("Selected=-1\r\nSelectedName=\r\n\r\n[Theirs]\r\nkey=value\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(support::temporaryFileLeft(ini()));
}

TEST_F(Startup, NothingButItsOwnFilesIsTouched) {
    // A settings file that is a link to a user's file elsewhere: the user's
    // read-only "notes.txt.tmp" beside the target is no file of ours.
    const std::string target = folder_.file("notes.txt");
    const std::string theirs = target + ".tmp";
    writeFile(target, "[Option]\r\nmin=5\r\n");
    writeFile(ini(), "[Option]\r\nmin=5\r\n");  // what reading through the link gives
    writeFile(theirs, "the user's own");
    SetFileAttributesW(platform::widen(theirs).c_str(), FILE_ATTRIBUTE_READONLY);
    // A name of ours that is a second name of a user's read-only file.
    const std::string precious = folder_.file("precious.txt");
    writeFile(precious, "keep me");
    SetFileAttributesW(platform::widen(precious).c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string planted = platform::temporaryPathFor(target, 0xabcdef);
    ASSERT_TRUE(CreateHardLinkW(platform::widen(planted).c_str(), platform::widen(precious).c_str(), nullptr));
    services_.linkOf = ini();
    services_.linkTarget = target;

    TForm1& f = start();
    f.RxSpin_Min.setValue(44);
    f.Pan_SaveClick(&f);
    EXPECT_NE(readFile(target).find("min=44\r\n"), std::string::npos);
    EXPECT_EQ(readFile(theirs), "the user's own");
    EXPECT_EQ(GetFileAttributesW(platform::widen(theirs).c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(readFile(planted), "keep me");
    EXPECT_EQ(GetFileAttributesW(platform::widen(precious).c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    for (const std::string& path : {theirs, planted, precious}) SetFileAttributesW(platform::widen(path).c_str(), 0);
}

TEST_F(Startup, LeftoversOfAKilledRunGoAtTheStart) {
    // Beside the program: temporary files of its bitmaps and settings, of
    // this version and of earlier ones, some read-only; and what is not ours.
    const std::vector<std::string> ours = {
        platform::temporaryPathFor(folder_.file("murvane.bmp"), 1), platform::temporaryPathFor(ini(), 2),
        folder_.file("murvane.bmp.tmp"), folder_.file("murvane-2.bmp.tmp"), folder_.file("Murvane.ini.tmp")};
    const std::vector<std::string> notOurs = {folder_.file("photo.bmp.tmp"), folder_.file("murvane.bmp")};
    for (const std::string& path : ours) writeFile(path, "half of it");
    for (const std::string& path : notOurs) writeFile(path, "theirs");
    SetFileAttributesW(platform::widen(ours[0]).c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(platform::widen(ours[2]).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // One of our names that is a second name of another file stays.
    const std::string other = folder_.file("other.bin");
    writeFile(other, "other");
    const std::string linked = platform::temporaryPathFor(folder_.file("murvane.bmp"), 3);
    ASSERT_TRUE(CreateHardLinkW(platform::widen(linked).c_str(), platform::widen(other).c_str(), nullptr));

    start();
    for (const std::string& path : ours) EXPECT_FALSE(support::fileExists(path)) << path;
    for (const std::string& path : notOurs) EXPECT_EQ(readFile(path), "theirs") << path;
    EXPECT_EQ(readFile(linked), "other");
}

TEST_F(Startup, TheSaveKeepsTheFilesHiddenSystemAndArchiveAttributes) {
    TForm1& f = start(std::string("[Option]\r\nmin=5\r\n"));
    const std::wstring path = platform::widen(ini());
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
    int minutes = 30;
    for (DWORD before : cases) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), before));
        f.RxSpin_Min.setValue(++minutes);
        f.Pan_SaveClick(&f);
        EXPECT_NE(readFile(ini()).find("min=" + std::to_string(minutes) + "\r\n"), std::string::npos);
        // The file is a new one, moved over the old: it takes over what the old
        // had (a new file may be marked for archiving whatever the old one was).
        const DWORD after = GetFileAttributesW(path.c_str());
        ASSERT_NE(after, INVALID_FILE_ATTRIBUTES);
        const DWORD hiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(after & hiddenOrSystem, before & hiddenOrSystem);
        if (before & FILE_ATTRIBUTE_ARCHIVE) {
            EXPECT_TRUE(after & FILE_ATTRIBUTE_ARCHIVE);
        }
        EXPECT_FALSE(after & FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(Startup, AFolderTheCodePageCannotHoldTurnsTheFileUnicode) {
    services_.ansiLacksCyrillic = true;
    const std::string folder = folder_.path() + "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";  // Фото
    ASSERT_TRUE(CreateDirectoryW(platform::widen(folder).c_str(), nullptr));
    // An ANSI file with a letter of the code page in another program's section.
    TForm1& f = start(std::string("[Theirs]\r\nname=caf\xE9\r\n[Option]\r\nmin=7\r\n"));
    f.DLBox.setFolderText(folder);
    f.Pan_SaveClick(&f);
    const std::string bytes = readFile(ini());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");  // UTF-16LE with its byte-order mark
    // The system's profile reader gets every value back.
    EXPECT_EQ(services_.profileRead(ini(), "Option", "fpath", ""), folder);
    EXPECT_EQ(services_.profileRead(ini(), "Option", "min", ""), "7");
    EXPECT_EQ(services_.profileRead(ini(), "Theirs", "name", ""), "caf\xC3\xA9");
    form_.reset();
    TForm1& again = start();
    EXPECT_EQ(again.DLBox.folder(), folder);
    EXPECT_TRUE(errors().empty());

    // From then on it stays Unicode, even when every value would fit.
    again.DLBox.setFolderText(folder_.path().substr(0, folder_.path().size() - 1));
    again.Pan_SaveClick(&again);
    EXPECT_EQ(readFile(ini()).substr(0, 2), "\xFF\xFE");
}

TEST_F(Startup, ACloseThatCannotSaveLeavesTheProgramRunning) {
    TForm1& f = start();
    app_.setMainForm(f);
    f.show();
    auto clickClose = [&] {
        wintest::mouse(f.Pan_Close.handle(), WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
        wintest::mouse(f.Pan_Close.handle(), WM_LBUTTONUP, 10, 10);
    };

    services_.failAt = wintest::FileStep::Write;
    SendMessageW(f.handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to write to " + ini() + ".");
    EXPECT_FALSE(app_.terminated());
    EXPECT_TRUE(f.visible());

    // Neither Run key takes the entry: the file is written completely, the close abandoned.
    services_.failAt = wintest::FileStep::None;
    services_.machine.access = platform::RegResult::NotOpened;
    services_.user.access = platform::RegResult::NotOpened;
    f.CB_Autorun.setChecked(true);
    clickClose();
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1], "Failed to set data for 'Murvane'");  // ends in a quote: no period
    EXPECT_NE(readFile(ini()).find("Selected=-1\r\n"), std::string::npos);
    EXPECT_FALSE(app_.terminated());

    // Unchecked, the entry is only deleted, and the close goes through.
    f.CB_Autorun.setChecked(false);
    clickClose();
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_TRUE(app_.terminated());
}

TEST_F(Startup, AUserWithoutRightsToTheMachineKeyClosesWithAutorunForThemselves) {
    TForm1& f = start(std::string("[Option]\r\nautorun=1\r\n"));
    app_.setMainForm(f);
    f.show();
    services_.machine.access = platform::RegResult::NotOpened;
    SendMessageW(f.handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_TRUE(app_.terminated());
    EXPECT_FALSE(services_.machine.holds);
    EXPECT_TRUE(services_.user.holds);
    EXPECT_EQ(services_.user.value, "\"" + folder_.path() + "murvane.exe\"");
}

TEST_F(Startup, EveryWayOfClosingSaves) {
    struct Way {
        const char* name;
        std::function<void(TForm1&)> close;
    };
    const Way ways[] = {
        {"close box", [](TForm1& f) { SendMessageW(f.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Esc in a control", [](TForm1& f) { SendMessageW(f.CB_Random.handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"Esc in the form", [](TForm1& f) { SendMessageW(f.handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"Закрыть", [](TForm1& f) {
             wintest::mouse(f.Pan_Close.handle(), WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
             wintest::mouse(f.Pan_Close.handle(), WM_LBUTTONUP, 10, 10);
         }},
        {"taskbar button", [](TForm1&) { SendMessageW(ui::application().handle(), WM_CLOSE, 0, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        DeleteFileW(platform::widen(ini()).c_str());
        ui::Application app;
        app.setTitle(help::kApplicationTitle);
        TForm1& f = start();
        app.setMainForm(f);
        f.show();
        f.RxSpin_Min.setValue(33);
        way.close(f);
        EXPECT_TRUE(errors().empty());
        EXPECT_TRUE(app.terminated());
        EXPECT_NE(readFile(ini()).find("min=33\r\n"), std::string::npos);
        form_.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

TEST_F(Startup, ApplyNeitherHidesNorShowsTheWindow) {
    TForm1& f = start();
    f.show();
    f.CB_Hide.setChecked(true);
    f.Pan_AplyClick(&f);
    EXPECT_TRUE(f.visible());

    f.hide();
    f.CB_Hide.setChecked(false);
    f.Pan_AplyClick(&f);
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Startup, ApplySavesAndReadsBack) {
    TForm1& f = start();
    f.RxSpin_Min.setText("999");  // typed, not yet clamped
    f.CB_ChangeTime.setChecked(true);
    f.Pan_AplyClick(&f);
    EXPECT_NE(readFile(ini()).find("min=999\r\n"), std::string::npos);
    EXPECT_EQ(f.RxSpin_Min.value(), 720);  // clamped on the way back
    EXPECT_TRUE(f.CB_ChangeTime.checked());
    // No existing file is selected: the periodic change stays stopped.
    EXPECT_FALSE(f.Timer2.enabled());
}

// A key no control took keeps its stored text at the next save, until the user
// changes its control; the bad value itself is replaced.
TEST_F(Startup, SettingsThatWereNeverReadAreNeverOverwritten) {
    const std::string pictures = folder_.path() + "pics";
    ASSERT_TRUE(CreateDirectoryW(platform::widen(pictures).c_str(), nullptr));
    auto stored = [&](const char* key) { return services_.profileRead(ini(), "Option", key, "<none>"); };
    struct Case {
        const char* name;
        std::string ini;
        const char* message;
        std::vector<std::pair<const char*, std::string>> after;  // the stored texts after a save
    };
    const Case cases[] = {
        {"a number too big for an integer", "[Option]\r\nrandom=1\r\nmin=99999999999\r\nsec=7\r\nfpath=" + pictures +
             "\r\nSelected=1\r\n",
         "'99999999999' is not a valid integer value.",
         {{"random", "1"}, {"min", "240"}, {"sec", "7"}, {"fpath", pictures}, {"Selected", "1"}}},
        {"seconds that are no number", "[Option]\r\nmin=5\r\nsec=abc\r\nfpath=" + pictures + "\r\nSelected=2\r\n",
         "'abc' is not a valid integer value.",
         {{"min", "5"}, {"sec", "500"}, {"fpath", pictures}, {"Selected", "2"}}},
        {"a folder that is not there now", "[Option]\r\nmin=5\r\nfpath=" + pictures + "\\usb\r\nSelected=3\r\n",
         "File not found.", {{"min", "5"}, {"fpath", pictures + "\\usb"}, {"Selected", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.boxes.clear();
        TForm1& f = start(c.ini);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], c.message);
        f.Pan_SaveClick(&f);
        for (const auto& [key, text] : c.after) EXPECT_EQ(stored(key), text) << key;
        EXPECT_EQ(stored("autorun"), "0");  // a key that was read is written as its control shows it
        form_.reset();
    }

    // Once the user changes a control, it is written: the seconds, and a folder
    // chosen by hand (with its selection).
    services_.boxes.clear();
    TForm1& f = start("[Option]\r\nmin=x\r\nsec=7\r\nfpath=" + pictures + "\\usb\r\nSelected=3\r\n");
    f.RxSpin_Sec.setValue(90);
    f.Pan_SaveClick(&f);
    EXPECT_EQ(stored("sec"), "90");
    EXPECT_EQ(stored("fpath"), pictures + "\\usb");
    f.DLBox.setFolderText(pictures);
    f.Pan_SaveClick(&f);
    EXPECT_EQ(stored("fpath"), pictures);
    EXPECT_EQ(stored("Selected"), "-1");
}

TEST_F(Startup, TheStoredSelectionFindsItsPictureByName) {
    const std::string pictures = folder_.path() + "pics";
    ASSERT_TRUE(CreateDirectoryW(platform::widen(pictures).c_str(), nullptr));
    for (const char* name : {"a.bmp", "c.bmp", "d.bmp"}) support::writeFile(pictures + "\\" + name, support::makeBmp(2, 2));
    const std::string head = "[Option]\r\nfpath=" + pictures + "\r\n";
    struct Case {
        const char* name;
        std::string stored;
        int selected;
    };
    const Case cases[] = {
        {"an older file without the name reads the index", "Selected=1\r\n", 1},
        {"the name wins over the index", "Selected=0\r\nSelectedName=d.bmp\r\n", 2},
        {"a name no longer listed leaves the index", "Selected=1\r\nSelectedName=b.bmp\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = start(head + c.stored);
        EXPECT_EQ(f.FLBox.itemIndex(), c.selected);
        form_.reset();
    }
    // A picture added ahead of the stored one: the save stored its name.
    TForm1& f = start(head + "Selected=1\r\n");
    f.Pan_SaveClick(&f);
    EXPECT_EQ(services_.profileRead(ini(), "Option", "SelectedName", ""), "c.bmp");
    form_.reset();
    support::writeFile(pictures + "\\b.bmp", support::makeBmp(2, 2));
    TForm1& again = start();
    EXPECT_EQ(again.FLBox.item(again.FLBox.itemIndex()), "c.bmp");
    EXPECT_TRUE(errors().empty());
}

TEST_F(Startup, ASettingsFileWithHardLinksIsWrittenInPlace) {
    const std::string elsewhere = folder_.path() + "elsewhere.ini";
    support::writeFile(elsewhere, "; kept elsewhere\r\n[Option]\r\nmin=5\r\n");
    ASSERT_TRUE(CreateHardLinkW(platform::widen(ini()).c_str(), platform::widen(elsewhere).c_str(), nullptr));
    TForm1& f = start();
    EXPECT_EQ(f.RxSpin_Min.value(), 5);
    f.RxSpin_Min.setValue(44);
    f.Pan_SaveClick(&f);
    // Both names still show one file, which holds the save.
    const std::string saved = support::readFile(elsewhere);
    EXPECT_EQ(saved.rfind("; kept elsewhere\r\n[Option]\r\nmin=44\r\n", 0), 0u) << saved;
    EXPECT_EQ(support::readFile(ini()), saved);
    std::string finalPath;
    DWORD names = 0;
    ASSERT_TRUE(services_.fileIdentity(ini(), finalPath, names));
    EXPECT_EQ(names, 2u);
    EXPECT_FALSE(support::temporaryFileLeft(ini()));

    // A write that fails leaves the file as it was.
    services_.failAt = wintest::FileStep::Write;
    f.RxSpin_Min.setValue(55);
    EXPECT_THROW(f.Pan_SaveClick(&f), std::runtime_error);
    EXPECT_EQ(support::readFile(elsewhere), saved);
}

TEST_F(Startup, ASettingsFileThatIsASymbolicLinkHasItsTargetReplaced) {
    const std::string target = folder_.path() + "target.ini";
    support::writeFile(target, "[Option]\r\nmin=5\r\n");
    support::writeFile(ini(), "[Option]\r\nmin=5\r\n");  // what reading through the link gives
    services_.linkOf = ini();
    services_.linkTarget = target;
    TForm1& f = start();
    f.RxSpin_Min.setValue(44);
    f.Pan_SaveClick(&f);
    EXPECT_NE(support::readFile(target).find("min=44\r\n"), std::string::npos);
    EXPECT_EQ(support::readFile(ini()), "[Option]\r\nmin=5\r\n");  // the link itself is not replaced
    EXPECT_FALSE(support::temporaryFileLeft(target));
}

TEST_F(Startup, AFileThatCannotBeReadKeepsEveryKeyTheUserDidNotChange) {
    const std::string old = "[Option]\r\nautorun=1\r\nmin=5\r\nfpath=C:\\elsewhere\r\nSelected=4\r\n";
    services_.failAt = wintest::FileStep::Read;
    TForm1& f = start(old);
    EXPECT_EQ(errors(), std::vector<std::string>{"Cannot open file " + ini() + "."});  // not taken for a missing file
    EXPECT_FALSE(f.CB_Autorun.checked());
    services_.failAt = wintest::FileStep::None;
    f.CB_Random.setChecked(true);
    f.Pan_SaveClick(&f);
    EXPECT_EQ(readFile(ini()), "[Option]\r\nautorun=1\r\nmin=5\r\nfpath=C:\\elsewhere\r\nSelected=4\r\nrandom=1\r\n");
}

TEST_F(Startup, AValueThatCannotBeStoredIsLeftOutAndTheRestIsSaved) {
    // A file name with a line break, as a share served from another system can hold.
    writeFile(ini(), "[Option]\r\nmin=5\r\nSelectedName=old.jpg\r\n");
    settings::IniFile(ini()).writeSections(
        {{"Option", {{"min", "7"}, {"SelectedName", "two\nlines.jpg"}, {"sec", "9"}, {"fpath", "C:\\a\rb"}}}});
    EXPECT_EQ(readFile(ini()), "[Option]\r\nmin=7\r\nSelectedName=old.jpg\r\nsec=9\r\n");
}

TEST_F(Startup, AFileAnotherProgramHoldsOpenIsReadAndSaved) {
    // As an editor holds it: reading and writing, others may read and write.
    writeFile(ini(), "[Option]\r\nmin=5\r\nchange=1\r\n");
    const platform::KernelHandle editor(CreateFileW(platform::widen(ini()).c_str(), GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(editor);
    TForm1& f = start();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(f.RxSpin_Min.value(), 5);
    EXPECT_TRUE(f.CB_Change.checked());
    f.RxSpin_Min.setValue(44);
    f.Pan_SaveClick(&f);
    EXPECT_NE(readFile(ini()).find("min=44\r\n"), std::string::npos) << readFile(ini());
}

}  // namespace

namespace {

// The small file system scripts/full-disk.sh mounted, as a Windows path ending
// in a backslash; empty when the tests run without it.
std::string smallDisk() {
    const char* unixPath = std::getenv("MURVANE_SMALL_DISK");
    if (!unixPath || !*unixPath) return {};
    std::string path = std::string("Z:") + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.back() != '\\') path += '\\';
    return path;
}

// Writes to the file until the disk takes no more.
void fillDisk(const std::string& path) {
    HANDLE h = CreateFileW(platform::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::vector<char> block(65536, 'x');
    for (DWORD size = 65536; size > 0; size /= 2) {
        DWORD written = 0;
        while (WriteFile(h, block.data(), size, &written, nullptr) && written == size) {
        }
    }
    CloseHandle(h);
}

TEST(SettingsOnAFullDisk, TheOldFileStaysWholeAndTheCloseIsAbandoned) {
    const std::string folder = smallDisk();
    if (folder.empty()) GTEST_SKIP() << "runs under scripts/full-disk.sh (ctest: win_tests_full_disk)";
    const std::string ini = folder + "Murvane.ini";
    // More than one 4 KB block, another program's section after ours.
    std::string old = "[Option]\r\nautorun=0\r\nchange=0\r\nchangetime=0\r\nrandom=0\r\nhide=0\r\nclose=0\r\n"
                      "min=20\r\nsec=60\r\n\r\n[Theirs]\r\n";
    for (int i = 0; i < 200; ++i) old += "key" + std::to_string(i) + "=a value of another program\r\n";
    writeFile(ini, old);
    fillDisk(folder + "filler");

    StartupServices services(folder + "murvane.exe");
    platform::ScopedServices scoped(services);
    wintest::KeepCurrentDirectory keepDirectory;
    ui::Application app;
    app.setTitle(help::kApplicationTitle);
    {
        TForm1 form;
        app.setMainForm(form);
        form.show();
        form.RxSpin_Min.setValue(33);
        SendMessageW(form.handle(), WM_CLOSE, 0, 0);
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, "Unable to write to " + ini + ".");
        EXPECT_FALSE(app.terminated());
        EXPECT_TRUE(form.visible());
        EXPECT_EQ(readFile(ini), old);
        EXPECT_FALSE(support::temporaryFileLeft(ini));

        // With room again, the close saves and ends the program.
        DeleteFileW(platform::widen(folder + "filler").c_str());
        SendMessageW(form.handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(services.boxes.size(), 1u);
        EXPECT_TRUE(app.terminated());
        const std::string saved = readFile(ini);
        EXPECT_NE(saved.find("min=33\r\nsec=60\r\nfpath="), std::string::npos) << saved;
        EXPECT_EQ(saved.substr(saved.find("\r\n\r\n[Theirs]\r\n")), old.substr(old.find("\r\n\r\n[Theirs]\r\n")));
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    DeleteFileW(platform::widen(ini).c_str());
}

}  // namespace
