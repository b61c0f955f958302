// The changer behind the main window: "Предыдущая картинка" and forward again,
// the history kept in the settings file across a restart (and written only
// once there is one), "Открыть папку с картинкой", and "Горячие клавиши"
// with a combination that another program holds. The desktop, the registry,
// the keys and Explorer are only recorded, never touched.
#include "support/temp_folder.h"
#include "support/win_desktop_recorder.h"
#include "support/win_test_support.h"

#include "app/core/hot_keys.h"
#include "app/main_form.h"
#include "platform/services.h"
#include "platform/text.h"
#include "ui/application.h"
#include "win/pictures_test_files.h"
#include "win/started_main_form.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using pictures_test::makeBmp;
using pictures_test::readFile;
using pictures_test::writeFile;
using platform::widen;

class ChangerServices : public wintest::DesktopServices {
public:
    using wintest::DesktopServices::DesktopServices;

    bool registerHotKey(HWND window, int id, UINT modifiers, UINT key) override {
        if (held.count(key)) return false;
        registered.insert({window, id});
        keyCalls.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers) + " " + std::to_string(key));
        return true;
    }
    void unregisterHotKey(HWND window, int id) override {
        registered.erase({window, id});
        keyCalls.push_back("unregister " + std::to_string(id));
    }
    bool showFileInFolder(const std::string& path) override {
        shownInFolder.push_back(path);
        return true;
    }

    std::set<UINT> held;  // virtual keys another program holds
    std::set<std::pair<HWND, int>> registered;
    std::vector<std::string> keyCalls;
    std::vector<std::string> shownInFolder;
};

class Changer : public wintest::StartedMainForm<ChangerServices> {
protected:
    std::string picsFolder() const { return pics.path().substr(0, pics.path().size() - 1); }
    std::string wallpaperBmp() const { return exe.path() + "murvane.bmp"; }

    void makePictures(const std::vector<std::string>& names) {
        int size = 4;
        for (const std::string& name : names) writeFile(pics.path() + name, makeBmp(size++, 4));
    }
    // The picture in the wallpaper bitmap, by its content.
    std::string applied() const {
        const std::string bytes = readFile(wallpaperBmp());
        for (int i = 0; i < form->FLBox.count(); ++i)
            if (readFile(pics.path() + form->FLBox.item(i)) == bytes) return form->FLBox.item(i);
        return "?";
    }
    // The main window made again from the settings file as it is now.
    void restart() {
        app::Form1 = nullptr;
        form.reset();
        form = std::make_unique<app::TForm1>();
        app::Form1 = form.get();
    }

    support::TempFolder pics;
};

TEST_F(Changer, PreviousStepsBackAndNextGoesForwardAgainBeforeANewPicture) {
    makePictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    startWith(picsFolder(), {{"Selected", "0"}});
    EXPECT_FALSE(form->N_Previous.enabled);
    EXPECT_FALSE(form->N_Folder.enabled);

    struct Step {
        char action;  // n: "Сменить картинку", p: "Предыдущая картинка"
        const char* shown;
        bool previousAvailable;
    };
    const Step steps[] = {
        {'n', "b.bmp", false}, {'n', "c.bmp", true}, {'n', "d.bmp", true}, {'p', "c.bmp", true},
        {'p', "b.bmp", false}, {'n', "c.bmp", true}, {'n', "d.bmp", true}, {'n', "a.bmp", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.action) + " " + step.shown);
        (step.action == 'n' ? form->N_Change : form->N_Previous).click();
        EXPECT_EQ(applied(), step.shown);
        EXPECT_EQ(form->FLBox.item(form->FLBox.itemIndex()), step.shown) << "the selection follows";
        EXPECT_EQ(form->N_Previous.enabled, step.previousAvailable);
        EXPECT_TRUE(form->N_Folder.enabled);
    }
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});

    // A picture gone since is passed over on the way back.
    ASSERT_TRUE(DeleteFileW(widen(pics.path() + "d.bmp").c_str()));
    form->N_Previous.click();
    EXPECT_EQ(applied(), "c.bmp");
}

TEST_F(Changer, TheHistoryIsKeptAcrossARestartAndWrittenOnlyOnceThereIsOne) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    startWith(picsFolder(), {{"Selected", "0"}});
    form->Pan_SaveClick(&form->Pan_Save);
    const std::string untouched = readFile(iniPath());
    EXPECT_EQ(untouched.find("[History]"), std::string::npos);
    EXPECT_EQ(untouched.find("[Keys]"), std::string::npos);

    form->N_Change.click();
    form->N_Change.click();
    form->N_Previous.click();  // back on b.bmp, c.bmp ahead
    form->Pan_SaveClick(&form->Pan_Save);
    const std::string saved = readFile(iniPath());
    EXPECT_NE(saved.find("[History]\r\ncount=2\r\nplace=1\r\n1=" + pics.path() + "b.bmp\r\n2=" + pics.path() +
                         "c.bmp\r\n"),
              std::string::npos)
        << saved;

    restart();
    EXPECT_FALSE(form->N_Previous.enabled);
    EXPECT_TRUE(form->N_Folder.enabled);
    form->N_Change.click();  // forward again, as before the restart
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_TRUE(form->N_Previous.enabled);
}

TEST_F(Changer, APictureTakenOutIsPassedByUntilBroughtBackAndStillAppliesByHand) {
    makePictures({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    startWith(picsFolder(), {{"Selected", "0"}});
    EXPECT_FALSE(form->N_Never.enabled) << "nothing on the desktop yet";
    EXPECT_FALSE(form->N_Restore.visible);

    form->N_Change.click();  // b.bmp
    form->N_Never.click();   // b.bmp never again: c.bmp at once
    EXPECT_EQ(applied(), "c.bmp");
    EXPECT_NE(readFile(iniPath()).find("[Excluded]\r\n" + pics.path() + "b.bmp\r\n"), std::string::npos)
        << readFile(iniPath());
    EXPECT_TRUE(form->N_Restore.visible);
    EXPECT_EQ(form->N_Restore.caption, "Вернуть скрытые картинки (1)");

    // The rotation passes it by, in order and at random; across a restart too
    // (which starts from the stored selection, a.bmp).
    restart();
    EXPECT_TRUE(form->N_Restore.visible);
    for (const char* shown : {"c.bmp", "d.bmp", "a.bmp", "c.bmp"}) {
        form->N_Change.click();
        EXPECT_EQ(applied(), shown);
    }
    form->CB_Random.setChecked(true);
    for (int i = 0; i < 9; ++i) {
        form->N_Change.click();
        EXPECT_NE(applied(), "b.bmp") << i;
    }

    // Picked by hand, it is applied as any other.
    form->FLBox.setItemIndex(1);
    form->FLBox.onChange(&form->FLBox);
    form->Pan_ChangClick(&form->Pan_Chang);
    EXPECT_EQ(applied(), "b.bmp");

    // Brought back: the section goes, and the rotation takes it again.
    form->N_Restore.click();
    EXPECT_FALSE(form->N_Restore.visible);
    EXPECT_EQ(readFile(iniPath()).find("[Excluded]"), std::string::npos) << readFile(iniPath());
    form->CB_Random.setChecked(false);
    form->FLBox.setItemIndex(0);
    form->FLBox.onChange(&form->FLBox);
    form->N_Change.click();
    EXPECT_EQ(applied(), "b.bmp");
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{});
}

TEST_F(Changer, OpenFolderShowsThePictureOnTheDesktop) {
    makePictures({"a.bmp", "b.bmp"});
    startWith(picsFolder(), {{"Selected", "0"}});
    form->N_Folder.click();  // nothing put on the desktop yet: nothing to show
    EXPECT_TRUE(services.shownInFolder.empty());
    form->N_Change.click();
    form->FLBox.setItemIndex(0);  // the selection is not what is on the desktop
    form->N_Folder.click();
    EXPECT_EQ(services.shownInFolder, std::vector<std::string>{pics.path() + "b.bmp"});
}

TEST_F(Changer, KeysAreRegisteredOnlyWhenAskedAndAHeldOneIsNamedOnce) {
    makePictures({"a.bmp", "b.bmp", "c.bmp"});
    startWith(picsFolder(), {{"Selected", "0"}});
    EXPECT_TRUE(services.keyCalls.empty()) << "nothing is registered unless the user asks";

    // Another program holds Page Up: one message names it, the other key works.
    services.held = {0x21};
    const std::string failure = ui::catchEvent([this] { form->N_Keys.click(); }).value_or("");
    EXPECT_EQ(failure, "Сочетание клавиш Ctrl+Alt+PageUp занято другой программой");
    EXPECT_TRUE(form->N_Keys.checked);
    const HWND window = ui::application().ownerWindow();
    const UINT noRepeat = app::kModNoRepeat | app::kModControl | app::kModAlt;
    EXPECT_EQ(services.keyCalls, std::vector<std::string>{"register 1 " + std::to_string(noRepeat) + " 34"});
    EXPECT_EQ(services.registered, (std::set<std::pair<HWND, int>>{{window, app::TForm1::kNextKeyId}}));

    // The key as the system reports it to the application window.
    SendMessageW(window, WM_HOTKEY, app::TForm1::kNextKeyId, 0);
    EXPECT_EQ(applied(), "b.bmp");

    // Unchecked, the key is released; the section keeps the user's choice.
    form->N_Keys.click();
    EXPECT_TRUE(services.registered.empty());
    form->Pan_SaveClick(&form->Pan_Save);
    EXPECT_NE(readFile(iniPath()).find("[Keys]\r\nenabled=0\r\nnext=Ctrl+Alt+PageDown\r\nprevious=Ctrl+Alt+PageUp\r\n"),
              std::string::npos)
        << readFile(iniPath());

    // Texts a person wrote: one names no key; both are told of at start, once.
    services.held.clear();
    WritePrivateProfileStringW(L"Keys", L"enabled", L"1", widen(iniPath()).c_str());
    WritePrivateProfileStringW(L"Keys", L"next", L"ctrl+shift+n", widen(iniPath()).c_str());
    WritePrivateProfileStringW(L"Keys", L"previous", L"Ctrl+Alt+Nope", widen(iniPath()).c_str());
    wintest::recordedErrors().clear();
    restart();
    EXPECT_EQ(wintest::recordedErrors(), std::vector<std::string>{"\"Ctrl+Alt+Nope\" - такого сочетания клавиш нет"});
    EXPECT_EQ(services.registered, (std::set<std::pair<HWND, int>>{{window, app::TForm1::kNextKeyId}}));
    form.reset();  // the end of the program releases the keys
    app::Form1 = nullptr;
    EXPECT_TRUE(services.registered.empty());
}

}  // namespace
