#include "app/main_form.h"

#include "app/control_ids.h"
#include "app/resource.h"
#include "help/core/about.h"
#include "help/help_form.h"
#include "pictures/core/picture_files.h"
#include "pictures/preview.h"
#include "platform/startup_marks.h"
#include "settings/ini_file.h"
#include "ui/application.h"

#include <stdexcept>
#include <vector>

namespace app {

TForm1* Form1 = nullptr;

namespace {

// "MS Sans Serif", 8 points: the window's font, navy.
ui::Font windowFont() {
    ui::Font font;
    font.color = ui::colors::navy;
    return font;
}

ui::Font boldFont(int height) {
    ui::Font font = windowFont();
    font.bold = true;
    font.height = height;
    return font;
}

const std::vector<ui::StatusPanel> kStatusPanels = {
    {128, ui::BevelCut::Lowered, " Автор -"},
    {7, ui::BevelCut::None, ""},
    {129, ui::BevelCut::Lowered, pictures::kSizePanelLabel},
    {8, ui::BevelCut::None, ""},
    {200, ui::BevelCut::Lowered, pictures::kDimensionsPanelLabel},
};

}  // namespace

TForm1::TForm1(bool windowFirst) {
    // What the lists show is read while the windows are made.
    takePictures(FLBox);
    ui::readListsAhead(DCBox, DLBox, FLBox);
    ui::FormArgs args;
    args.clientWidth = 492;
    args.clientHeight = 353;
    args.caption = help::kApplicationTitle;
    args.font = windowFont();
    args.color = ui::colors::btnFace;
    args.keyPreview = true;
    create(args);
    platform::startupMark("main window");
    createControls();
    platform::startupMark("controls");
    framePreview();
    bindEvents();
    // The tray icon is there before the start-up routine runs, which gives it
    // its hint; on the program's own start its window is made and the shell
    // gets the icon after the first paint (a window and a round trip to the
    // shell's process the main window need not wait for), and a hidden start,
    // with nothing to paint, at once.
    RxTray.create(*this, IDI_MURVANE, windowFirst ? ui::TrayIcon::Adding::Later : ui::TrayIcon::Adding::Now);
    if (windowFirst) {
        N_Monitors.visible = false;  // until the shell's object says otherwise
        // A timer's tick comes after every paint waiting, so the window is
        // drawn before the shell's wallpaper object, COM and all, is asked.
        afterFirstPaint_.onTimer = [this](ui::Component* sender) {
            afterFirstPaint_.setEnabled(false);
            RxTray.add();
            FormDisplayChange(sender);
        };
    } else {
        ui::runEvent([this] { FormDisplayChange(this); });
    }
    ui::runEvent([this] { FormCreate(this); });
    platform::startupMark("FormCreate");
    // Started after FormCreate, so that the box of an error at start does not tick it.
    if (windowFirst) afterFirstPaint_.setEnabled(true);
}

TForm1::~TForm1() {
    // No thread of the tree's is left to post to the window.
    treeWatch_.reset();
    treeReader_.reset();
    ui::application().setHotKeyHandler(nullptr);
    registeredKeys_.clear();
    builtHelp_.reset();  // before the main window goes, as at the program's end
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::createControls() {
    using ui::at;
    // From the top of the window's design down: each control lies under the
    // ones before it, where the system puts a new child window, so none of
    // them has to be restacked.
    setChildrenMadeTopFirst(true);
    CB_Random.create(*this, at(20, 268, 168, 20).caption("Случайная картинка").id(IDC_CB_RANDOM));
    ui::Font linkFont = windowFont();
    linkFont.color = ui::colors::blue;
    linkFont.underline = true;
    SText_Post.create(*this, at(52, 166, 82, 14).caption(help::kAuthorName).withFont(linkFont).id(IDC_STEXT_POST));
    SBar1.create(*this, at(8, 162, 477, 19).id(IDC_SBAR1), kStatusPanels);
    CB_Autorun.create(*this, at(20, 196, 168, 20).caption("Автозагрузка программы").id(IDC_CB_AUTORUN));
    Pan_Aply.create(*this, at(236, 261, 128, 26).caption("Применить настройки").id(IDC_PAN_APLY));
    RxSpin_Min.create(*this, at(124, 245, 46, 20).disabled().id(IDC_RXSPIN_MIN), 1, 720, 240);
    CB_ChangeTime.create(*this, at(20, 244, 104, 20).caption("Менять каждые").id(IDC_CB_CHANGETIME));
    Pan_Help.create(*this, at(372, 228, 102, 26).caption("Помощь").id(IDC_PAN_HELP));
    RxSpin_Sec.create(*this, at(112, 317, 46, 20).disabled().id(IDC_RXSPIN_SEC), 5, 900, 500);
    Pan_Close.create(*this, at(372, 294, 102, 26).caption("Закрыть").id(IDC_PAN_CLOSE));
    Pan_Hide.create(*this, at(372, 261, 102, 26).caption("Скрыть").id(IDC_PAN_HIDE));
    CB_Hide.create(*this, at(20, 292, 168, 20).caption("Скрыть программу").id(IDC_CB_HIDE));
    CB_Change.create(*this, at(20, 220, 188, 20).caption("Сменить картинку при запуске").id(IDC_CB_CHANGE));
    Pan_Save.create(*this, at(236, 228, 128, 26).caption("Сохранить настройки").id(IDC_PAN_SAVE));
    Pan_Chang.create(*this, at(236, 195, 238, 26).caption("Поместить картинку на Рабочий стол").id(IDC_PAN_CHANG));
    ui::Font cancelFont = windowFont();
    cancelFont.color = ui::colors::gray;
    Pan_Cancel.create(*this,
                      at(236, 294, 128, 26).caption("Отменить закрытие").withFont(cancelFont).disabled().id(IDC_PAN_CANCEL));
    // The file list lists the pictures of the folder from the start (takePictures() in the constructor).
    FLBox.create(*this, at(144, 8, 128, 152).hint("Выбери картинку для просмотра").id(IDC_FLBOX));
    DCBox.create(*this, at(8, 8, 128, 19).hint("Выбери диск").id(IDC_DCBOX));
    DLBox.create(*this, at(8, 34, 128, 126).hint("Выбери каталог с картинками").id(IDC_DLBOX));
    // The links of the design: the drive box leads the folder list, which leads the file list.
    DCBox.setDirList(&DLBox);
    DLBox.setFileList(&FLBox);
    CB_Close.create(*this, at(20, 316, 86, 20).caption("Выход через                    секунд").id(IDC_CB_CLOSE));
    Lab_Close.create(*this, at(236, 322, 238, 20)
                                .caption("Программа будет закрыта через 500 секунд.")
                                .fontColor(ui::colors::purple)
                                .disabled()
                                .id(IDC_LAB_CLOSE));
    Lab_Close.setAlignment(ui::HAlign::Center, ui::VAlign::Center);
    Lab_Close.setTransparent(true);
    Lab_Min.create(*this, at(172, 244, 32, 20).caption("минут").id(IDC_LAB_MIN));
    Lab_Min.setAlignment(ui::HAlign::Left, ui::VAlign::Center);
    Lab_Sec.create(*this, at(162, 316, 41, 20).caption("секунд").id(IDC_LAB_SEC));
    Lab_Sec.setAlignment(ui::HAlign::Left, ui::VAlign::Center);
    // Named by the picture it shows; until then the placeholder says "Просмотр".
    Image1.create(*this, at(283, 9, 200, 150).id(IDC_IMAGE1));
    Image1.setAutoSize(true);
    Image1.setCenter(true);
    Image1.setStretch(false);
    Bevel1.create(*this, at(282, 8, 203, 152).id(IDC_BEVEL1));
    Bevel3.create(*this, at(224, 185, 261, 160).id(IDC_BEVEL3));
    Bevel2.create(*this, at(8, 185, 208, 160).id(IDC_BEVEL2));
    Lab_Prosm.create(*this, at(344, 80, 80, 20).caption("Просмотр").withFont(boldFont(13)).id(IDC_LAB_PROSM));
    Lab_Prosm.setAlignment(ui::HAlign::Center, ui::VAlign::Center);
    Lab_Prosm.setTransparent(true);
    setChildrenMadeTopFirst(false);

    // A screen reader names a spin field by its check box and unit, not by the
    // text before it; the lists by their hints (ui::Wnd::accessibleName).
    RxSpin_Min.setAccessibleName("Менять каждые … минут");
    RxSpin_Sec.setAccessibleName("Выход через … секунд");
    // Alt and a letter of the caption work the panels and the link from the keyboard.
    Pan_Chang.setAccessKey("Р");
    Pan_Save.setAccessKey("С");
    Pan_Help.setAccessKey("П");
    Pan_Aply.setAccessKey("м");
    Pan_Hide.setAccessKey("к");
    Pan_Cancel.setAccessKey("О");
    Pan_Close.setAccessKey("З");
    SText_Post.setAccessKey("M");

    // Timer1 and Timer2: off, 1000 ms (their defaults).
    N_Show.caption = "Восстановить";
    N_Show.isDefault = true;
    N_Change.caption = "Сменить картинку";
    N_Previous.caption = "Предыдущая картинка";
    N_Previous.enabled = false;
    N_Folder.caption = "Открыть папку с картинкой";
    N_Folder.enabled = false;
    N_Monitors.caption = "Разные картинки на мониторах";
    N_Subfolders.caption = "Картинки из вложенных папок";
    N_Keys.caption = "Горячие клавиши";
    N_Never.caption = "Больше не показывать эту картинку";
    N_Never.enabled = false;
    N_Restore.visible = false;
    N_Settings.caption = "Настройки";
    N_Quiet.caption = "Не менять во время игр и презентаций";
    N_Quiet.checked = true;
    N_Placement.caption = "Расположение";
    const std::vector<pictures::PlacementInfo>& placements = pictures::placements();
    if (placements.size() != N_Placements.size()) throw std::logic_error("an item for every placement");
    for (std::size_t i = 0; i < placements.size(); ++i) {
        N_Placements[i].caption = placements[i].caption;
        N_Placements[i].radio = true;
        N_Placement.add(N_Placements[i]);
    }
    placementItem(pictures::Placement::System).checked = true;
    placementItem(pictures::Placement::Span).visible = false;  // until there are monitors to span
    N_Sep.caption = "-";
    N_Close.caption = "Выход";
    // The commands first, then the options in a submenu of their own.
    PopMenu.add(N_Show);
    PopMenu.add(N_Change);
    PopMenu.add(N_Previous);
    PopMenu.add(N_Folder);
    PopMenu.add(N_Never);
    PopMenu.add(N_Restore);
    PopMenu.add(N_Settings);
    PopMenu.add(N_Sep);
    PopMenu.add(N_Close);
    N_Settings.add(N_Monitors);
    N_Settings.add(N_Subfolders);
    N_Settings.add(N_Keys);
    N_Settings.add(N_Quiet);
    N_Settings.add(N_Placement);
    RxTray.popupMenu = &PopMenu;

    // Panels, labels, the link and the status bar never take the focus.
    setTabOrder({&DLBox, &FLBox, &CB_Autorun, &CB_Change, &CB_ChangeTime, &RxSpin_Min, &CB_Random, &CB_Hide,
                 &CB_Close, &RxSpin_Sec, &SText_Post, &Pan_Chang, &Pan_Save, &Pan_Help, &Pan_Aply, &Pan_Hide,
                 &Pan_Cancel, &Pan_Close, &DCBox});
}

// The preview frame's inside is the preview box, so that a fitted picture lies
// centred in it to the pixel. At 96 dpi the frame keeps its designed place,
// whose inside is a pixel wider than the box.
void TForm1::framePreview() {
    if (dpi() == ui::kDesignDpi) return;
    const pictures::PreviewBox box = pictures::previewBoxOf(*this);
    const int edge = scale(1);
    Bevel1.setBounds(box.left - edge, box.top - edge, box.width + 2 * edge, box.height + 2 * edge);
}

void TForm1::bindEvents() {
    onKeyDown = [this](ui::Component* sender, WORD key) { FormKeyDown(sender, key); };
    onClose = [this](ui::Component* sender, ui::CloseAction& action) { FormClose(sender, action); };
    // On a monitor of another scale the picture is fitted into the box anew.
    onDpiChanged = [this](ui::Component*) {
        framePreview();
        pictures::placePreview(*this, Image1);
    };
    onDisplayChange = [this](ui::Component* sender) { FormDisplayChange(sender); };
    FLBox.onChange = [this](ui::Component* sender) {
        listShown();
        FLBoxChange(sender);
    };
    FLBox.onClick = [this](ui::Component* sender) {
        listShown();
        FLBoxChange(sender);
    };
    changer.onSelectionMoved = [this] { followChanger(); };
    SText_Post.onClick = [this](ui::Component* sender) { SText_PostClick(sender); };
    CB_ChangeTime.onClick = [this](ui::Component* sender) { CB_ChangeTimeClick(sender); };
    CB_Close.onClick = [this](ui::Component* sender) { CB_CloseClick(sender); };
    RxSpin_Sec.onChange = [this](ui::Component* sender) { RxSpin_SecChange(sender); };
    Timer1.onTimer = [this](ui::Component* sender) { Timer1Timer(sender); };
    Timer2.onTimer = [this](ui::Component* sender) { Timer2Timer(sender); };

    for (ui::PanelButton* panel : {&Pan_Chang, &Pan_Save, &Pan_Help, &Pan_Aply, &Pan_Hide, &Pan_Cancel, &Pan_Close}) {
        panel->onMouseDown = [this](ui::Component* sender, ui::MouseButton button, UINT keys, int x, int y) {
            Pan_SaveMouseDown(sender, button, keys, x, y);
        };
        panel->onMouseUp = [this](ui::Component* sender, ui::MouseButton button, UINT keys, int x, int y) {
            Pan_SaveMouseUp(sender, button, keys, x, y);
        };
    }
    Pan_Chang.onClick = [this](ui::Component* sender) { Pan_ChangClick(sender); };
    Pan_Save.onClick = [this](ui::Component* sender) { Pan_SaveClick(sender); };
    Pan_Help.onClick = [this](ui::Component* sender) { Pan_HelpClick(sender); };
    Pan_Aply.onClick = [this](ui::Component* sender) { Pan_AplyClick(sender); };
    Pan_Hide.onClick = [this](ui::Component* sender) { Pan_HideClick(sender); };
    Pan_Cancel.onClick = [this](ui::Component* sender) { Pan_CancelClick(sender); };
    Pan_Close.onClick = [this](ui::Component* sender) { Pan_CloseClick(sender); };

    N_Show.onClick = [this](ui::Component* sender) { N_ShowClick(sender); };
    N_Change.onClick = [this](ui::Component* sender) { N_ChangeClick(sender); };
    N_Previous.onClick = [this](ui::Component* sender) { N_PreviousClick(sender); };
    N_Folder.onClick = [this](ui::Component* sender) { N_FolderClick(sender); };
    N_Monitors.onClick = [this](ui::Component* sender) { N_MonitorsClick(sender); };
    N_Subfolders.onClick = [this](ui::Component* sender) { N_SubfoldersClick(sender); };
    changer.onShowOther = [this](const std::string& path) { previewPicture(path, true); };
    N_Keys.onClick = [this](ui::Component* sender) { N_KeysClick(sender); };
    N_Never.onClick = [this](ui::Component* sender) { N_NeverClick(sender); };
    changer.onExclusionsChanged = [this] { saveExclusions(); };
    N_Restore.onClick = [this](ui::Component* sender) { N_RestoreClick(sender); };
    N_Quiet.onClick = [this](ui::Component* sender) { N_QuietClick(sender); };
    for (ui::MenuItem& item : N_Placements)
        item.onClick = [this](ui::Component* sender) { N_PlacementClick(sender); };
    Timer3.onTimer = [this](ui::Component* sender) { Timer3Timer(sender); };
    PopMenu.onPopup = [this](ui::Component*) { updateTrayItems(); };
    // The global keys are registered for the application window, which hands them on here.
    ui::application().setHotKeyHandler([this](int id) { FormHotKey(this, id); });
    N_Close.onClick = [this](ui::Component* sender) { Pan_CloseClick(sender); };
}

}  // namespace app
