// The main window TForm1: every control of the window, the two timers, the
// tray icon and its menu, and the event handlers. The chief header of the app.
//
// Handlers take the sender and ignore it; they call each other directly. Each
// handler is defined in the file of the part of the program it belongs to:
//   app/main_form.cpp          (builds the window and binds the handlers)
//   app/control_rules.cpp      CB_ChangeTimeClick, Pan_SaveMouseDown/Up, SText_PostClick
//   app/startup.cpp            FormCreate, FormClose, FormKeyDown, Pan_AplyClick, Pan_CloseClick
//   app/tray.cpp               Pan_HideClick, N_ShowClick
//   app/settings_save.cpp      Pan_SaveClick
//   app/pictures_preview.cpp   FLBoxChange
//   app/pictures_wallpaper.cpp Pan_ChangClick
//   app/pictures_rotation.cpp  N_ChangeClick, N_PreviousClick, Timer2Timer, N_NeverClick, N_RestoreClick
//   app/pictures_quiet.cpp     N_QuietClick, Timer3Timer
//   app/pictures_placement.cpp N_PlacementClick
//   app/command_runner.cpp     perform (the command table: every trigger ends there)
//   app/pictures_monitors.cpp  N_MonitorsClick, FormDisplayChange
//   app/pictures_folder.cpp    N_FolderClick
//   app/pictures_subfolders.cpp N_SubfoldersClick (the tree of pictures, its reading and its watch)
//   app/hot_keys.cpp           N_KeysClick, FormHotKey
//   app/countdown.cpp          CB_CloseClick, RxSpin_SecChange, Timer1Timer, Pan_CancelClick
//   app/help_click.cpp         Pan_HelpClick
// The files are named by the feature whose code they call (settings/,
// pictures/, countdown/, help/); the features know nothing of this window.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/changer.h"
#include "app/core/commands.h"
#include "help/core/about.h"  // help::kApplicationTitle
#include "pictures/tree_reader.h"
#include "pictures/core/placement.h"
#include "pictures/core/quiet.h"
#include "platform/hot_key.h"
#include "platform/tree_watch.h"
#include "settings/core/options.h"
#include "ui/bevel.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/lists.h"
#include "ui/mailbox.h"
#include "ui/panel_button.h"
#include "ui/picture_view.h"
#include "ui/popup_menu.h"
#include "ui/spin_edit.h"
#include "ui/static_link.h"
#include "ui/status_bar.h"
#include "ui/timer.h"
#include "ui/tray_icon.h"

namespace help { class TForm2; }
namespace settings { class IniFile; }

namespace app {

class TForm1 : public ui::Form {
public:
    // Builds the window and its controls, then runs FormCreate as its last act.
    // windowFirst (the program's own start): what the window does not show,
    // whether the monitors can each have a picture of their own, is asked only
    // once it has been painted, and the tray icon is handed to the shell then;
    // otherwise before FormCreate, as on a display change, and the icon at once.
    explicit TForm1(bool windowFirst = false);
    ~TForm1() override;

    ui::DriveComboBox DCBox;
    ui::DirectoryListBox DLBox;
    ui::FileListBox FLBox;
    ui::Bevel Bevel1;
    ui::PictureView Image1;
    ui::Label Lab_Prosm;
    ui::StatusBar SBar1;
    ui::StaticLink SText_Post;
    ui::Timer Timer1;
    ui::Timer Timer2;
    // Every 5 seconds while a timed change waits for a full-screen program
    // or a presentation to leave the screen (app/pictures_quiet.cpp).
    ui::Timer Timer3{pictures::QuietChange::kRetryMilliseconds};
    ui::TrayIcon RxTray;
    ui::PopupMenu PopMenu;
    ui::Bevel Bevel2;
    ui::CheckBox CB_Autorun;
    ui::CheckBox CB_Change;
    ui::CheckBox CB_ChangeTime;
    ui::CheckBox CB_Random;
    ui::CheckBox CB_Hide;
    ui::CheckBox CB_Close;
    ui::SpinEdit RxSpin_Min;
    ui::SpinEdit RxSpin_Sec;
    ui::Label Lab_Min;
    ui::Label Lab_Sec;
    ui::Bevel Bevel3;
    ui::PanelButton Pan_Chang;
    ui::PanelButton Pan_Save;
    ui::PanelButton Pan_Help;
    ui::PanelButton Pan_Aply;
    ui::PanelButton Pan_Hide;
    ui::PanelButton Pan_Cancel;
    ui::PanelButton Pan_Close;
    ui::Label Lab_Close;
    ui::MenuItem N_Show;
    ui::MenuItem N_Change;
    // "Предыдущая картинка": back through the history; unavailable while
    // there is nothing to go back to.
    ui::MenuItem N_Previous;
    // "Разные картинки на мониторах": shown while several monitors can each
    // have a picture of their own; checked, every change gives them one.
    ui::MenuItem N_Monitors;
    // "Картинки из вложенных папок": checked, the changes take the pictures
    // of the whole tree under the folder; the file list still shows its own.
    ui::MenuItem N_Subfolders;
    // "Открыть папку с картинкой": Explorer on the picture now on the desktop;
    // unavailable until the program has put one there.
    ui::MenuItem N_Folder;
    // "Горячие клавиши": checked, the global keys for the next and the
    // previous picture are registered.
    ui::MenuItem N_Keys;
    // "Больше не показывать эту картинку": the picture on the desktop out of
    // the rotation for good; unavailable until the program has put one there.
    ui::MenuItem N_Never;
    // "Вернуть скрытые картинки (N)": shown while some are taken out; clears them.
    ui::MenuItem N_Restore;
    // "Настройки": the submenu of the options that stay as chosen — N_Monitors,
    // N_Keys, N_Quiet and the submenu N_Placement.
    ui::MenuItem N_Settings;
    // "Не менять во время игр и презентаций": checked (as it starts), a timed
    // change waits while a full-screen program or a presentation has the screen.
    ui::MenuItem N_Quiet;
    // "Расположение": radio items, one a placement in the order of
    // pictures::placements(); "Расширение" is shown only with several monitors.
    ui::MenuItem N_Placement;
    std::array<ui::MenuItem, 7> N_Placements;
    ui::MenuItem N_Sep;
    ui::MenuItem N_Close;

    void FormCreate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyDown(ui::Component* sender, WORD key);
    void FLBoxChange(ui::Component* sender);
    void SText_PostClick(ui::Component* sender);
    void CB_ChangeTimeClick(ui::Component* sender);
    void CB_CloseClick(ui::Component* sender);
    void RxSpin_SecChange(ui::Component* sender);
    void Timer1Timer(ui::Component* sender);
    void Timer2Timer(ui::Component* sender);
    void Pan_SaveMouseDown(ui::Component* sender, ui::MouseButton button, UINT keys, int x, int y);
    void Pan_SaveMouseUp(ui::Component* sender, ui::MouseButton button, UINT keys, int x, int y);
    void Pan_ChangClick(ui::Component* sender);
    void Pan_SaveClick(ui::Component* sender);
    void Pan_HelpClick(ui::Component* sender);
    void Pan_AplyClick(ui::Component* sender);
    void Pan_HideClick(ui::Component* sender);
    void Pan_CancelClick(ui::Component* sender);
    void Pan_CloseClick(ui::Component* sender);
    void N_ShowClick(ui::Component* sender);
    void N_ChangeClick(ui::Component* sender);
    void N_PreviousClick(ui::Component* sender);
    void N_MonitorsClick(ui::Component* sender);
    void N_SubfoldersClick(ui::Component* sender);
    void N_FolderClick(ui::Component* sender);
    void N_KeysClick(ui::Component* sender);
    void N_NeverClick(ui::Component* sender);
    void N_RestoreClick(ui::Component* sender);
    void N_QuietClick(ui::Component* sender);
    // One of N_Placements was chosen: the sender.
    void N_PlacementClick(ui::Component* sender);
    void Timer3Timer(ui::Component* sender);
    // A global key of the program was pressed: its id is one of kNextKeyId, kPreviousKeyId.
    void FormHotKey(ui::Component* sender, int id);
    static constexpr int kNextKeyId = 1;
    static constexpr int kPreviousKeyId = 2;
    void FormDisplayChange(ui::Component* sender);

    // Carries out a command of the table (app/core/commands.h) as the window's
    // own triggers do; failures raise with the user's message (app/command_runner.cpp).
    // unattended: nobody asked for it at this moment (the timer, the change at
    // start, a command from outside): pictures that cannot be shown are passed
    // over and named afterwards in one message. A command that chooses a
    // picture while the tree of sub-folders is still being read waits for it.
    void perform(Command command, const std::string& file = std::string(), bool unattended = false);

    // What is shown and put on the desktop; the file list shows its folder and selection.
    Changer changer;

    // The placement whose item is checked, and the item of a placement.
    pictures::Placement placement() const;
    ui::MenuItem& placementItem(pictures::Placement placement);

    // The start-up routine's last step when CB_Close is checked (app/countdown.cpp).
    void armExitCountdown();
    // The countdown's label and button as when idle: Lab_Close disabled with the
    // field's full value, Pan_Cancel disabled and grey (app/countdown.cpp).
    void showCountdownIdle();
    // The help window Form2, built on first use (app/help_click.cpp).
    help::TForm2& helpWindow();

    // The exit countdown's seconds left: set by the start-up routine from
    // RxSpin_Sec at every run, decreased by the ticks (app/countdown.cpp).
    long double SecLeft = 0;
    // The executable's folder, ending in a backslash; set by the start-up routine.
    std::string ExePath;
    // The settings file, replaced by every run of the start-up routine.
    std::unique_ptr<settings::IniFile> IniFile;
    // The global keys as the settings file spells them ([Keys] next=, previous=),
    // and whether the file has the section (it is written once it has, or the
    // keys are on).
    std::string NextKeyText;
    std::string PreviousKeyText;
    bool KeysStored = false;
    // Which stored keys the last run of the start-up routine took into their
    // controls (app/startup.cpp); the save keeps the others as they are stored.
    settings::TakenKeys TakenSettings;

private:
    void createControls();
    // The file list has listed a folder or the user has moved its selection:
    // the changer takes what it shows (app/command_runner.cpp).
    void listShown();
    // The changer's selection has moved: the file list and the preview follow.
    void followChanger();
    // The tray items that depend on what can be done now.
    void updateTrayItems();
    // [Excluded] as the changer's exclusions now are (app/pictures_rotation.cpp).
    void saveExclusions();
    // Registers the global keys while N_Keys is checked, releases them
    // otherwise; a key that cannot be had raises one message naming it
    // (app/hot_keys.cpp).
    void registerKeys();
    std::vector<platform::RegisteredHotKey> registeredKeys_;
    void framePreview();
    void bindEvents();

    // The tree of pictures under the folder on show (app/pictures_subfolders.cpp):
    // read again (again) or when the folder differs from the one read, while
    // N_Subfolders is checked; dropped otherwise.
    void readTree(bool again);
    // A reading has ended (on the window's thread).
    void treeRead(const std::string& root, const pictures::TreeReader::Reading& reading);
    // The tray hint: the start-up routine's, and the state of the tree.
    void showTreeHint();
    // The pictures passed over that have not been named yet, in one message
    // shown once the event under way is done; none while one is open.
    void tellPassedOver();
    // The preview takes the picture at path (app/pictures_preview.cpp);
    // sizeWhereItIs for one outside the file list (a sub-folder's).
    void previewPicture(const std::string& path, bool sizeWhereItIs = false);
    // Work of other threads (the tree's reader and watch) for this window.
    ui::Mailbox mailbox_;
    std::string treeRoot_;     // the folder whose tree is read or being read
    bool treeReading_ = false;
    bool treeBoundTold_ = false;
    std::string hintBase_;     // the hint the start-up routine set
    struct WaitingCommand {
        Command command;
        std::string file;
        bool unattended;
    };
    std::vector<WaitingCommand> waitingForTree_;
    bool passedOverOpen_ = false;
    // Declared after the mailbox: they are gone, threads and all, before it.
    std::unique_ptr<pictures::TreeReader> treeReader_;
    std::unique_ptr<platform::TreeWatch> treeWatch_;

    // The help window once helpWindow() has built it.
    std::unique_ptr<help::TForm2> builtHelp_;
    // The help window was open when "Скрыть" hid the program: it comes back with it.
    bool helpHiddenWithWindow_ = false;
    // The rotation's own error message (app/pictures_rotation.cpp): while one is
    // open (its box runs a message loop, so ticks go on), later failures of the
    // rotation open no second box; the latest of them is shown once the open box
    // has been closed.
    bool rotationErrorOpen = false;
    std::optional<std::string> latestRotationError;
    // The timed change that waits while a full-screen program has the screen.
    pictures::QuietChange quiet_{true};
    // A change of Timer2 as it comes: the rotation's errors one box at a time.
    void timedChange();
    // Ticks once, after the first paint, when the window was built window first.
    ui::Timer afterFirstPaint_{10};
};

// The main window, set by the main block; null again once the window is gone.
extern TForm1* Form1;

}  // namespace app
