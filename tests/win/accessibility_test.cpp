// What a screen reader learns of the controls the program draws itself: the
// accessible object of each (name, role, state, default action) as a client
// gets it with AccessibleObjectFromWindow, and the default action pressing a
// panel button or following a link as the mouse does.
#include "support/temp_folder.h"
#include "support/win_test_support.h"

#include "app_forms.h"
#include "platform/process.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <stdexcept>
#include <string>

using help::Form2;

namespace {

// One reference to an accessible object.
class Accessible {
public:
    explicit Accessible(HWND hwnd) {
        AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    ~Accessible() {
        if (object_) object_->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    IAccessible* operator->() const { return object_; }

    static VARIANT self() {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = CHILDID_SELF;
        return v;
    }

    std::string name() const { return text(&IAccessible::get_accName); }
    std::string defaultAction() const { return text(&IAccessible::get_accDefaultAction); }
    long role() const { return number(&IAccessible::get_accRole); }
    long state() const { return number(&IAccessible::get_accState); }
    HRESULT doDefaultAction() const { return object_->accDoDefaultAction(self()); }

private:
    std::string text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR value = nullptr;
        if (FAILED((object_->*get)(self(), &value)) || !value) return "<none>";
        std::string result = platform::narrow(value, static_cast<int>(SysStringLen(value)));
        SysFreeString(value);
        return result;
    }
    long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT value;
        VariantInit(&value);
        if (FAILED((object_->*get)(self(), &value)) || value.vt != VT_I4) return -1;
        return value.lVal;
    }

    IAccessible* object_ = nullptr;
};

class AccessibleControls : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::recordedErrors().clear();
        forms.make();
    }

    platform::ComApartment apartment;  // the client's side of the objects
    support::TempFolder folder;
    wintest::WatchingServices services{folder.path() + "murvane.exe"};
    platform::ScopedServices installed{services};
    wintest::AppForms forms;
};

TEST_F(AccessibleControls, EveryPaintedControlHasItsCaptionRoleStateAndAction) {
    const std::string press = "Нажать", follow = "Перейти", none = "<none>";
    struct Case {
        const char* control;
        const ui::Wnd& window;
        std::string name;
        long role;
        bool unavailable;
        std::string action;
    };
    const Case cases[] = {
        {"Pan_Chang", forms.main->Pan_Chang, "Поместить картинку на Рабочий стол", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Save", forms.main->Pan_Save, "Сохранить настройки", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Help", forms.main->Pan_Help, "Помощь", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Aply", forms.main->Pan_Aply, "Применить настройки", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Hide", forms.main->Pan_Hide, "Скрыть", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Pan_Cancel", forms.main->Pan_Cancel, "Отменить закрытие", ROLE_SYSTEM_PUSHBUTTON, true, press},
        {"Pan_Close", forms.main->Pan_Close, "Закрыть", ROLE_SYSTEM_PUSHBUTTON, false, press},
        {"Lab_Prosm", forms.main->Lab_Prosm, "Просмотр", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Min", forms.main->Lab_Min, "минут", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Sec", forms.main->Lab_Sec, "секунд", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Lab_Close", forms.main->Lab_Close, forms.main->Lab_Close.text(), ROLE_SYSTEM_STATICTEXT, true, none},
        {"SText_Post", forms.main->SText_Post, "Murvane Team", ROLE_SYSTEM_LINK, false, follow},
        {"Image1", forms.main->Image1, "Просмотр", ROLE_SYSTEM_GRAPHIC, false, none},
        {"Bevel1", forms.main->Bevel1, none, ROLE_SYSTEM_GROUPING, false, none},
        {"Form2.SText_PName", forms.help->SText_PName, "Murvane  ver 1.1", ROLE_SYSTEM_STATICTEXT, false, none},
        {"Form2.SText_Site", forms.help->SText_Site, "www.murvane.example.org", ROLE_SYSTEM_LINK, false, follow},
        {"Form2.SText_Post", forms.help->SText_Post, "Murvane Team", ROLE_SYSTEM_LINK, false, follow},
    };
    ASSERT_EQ(forms.main->Lab_Close.text().rfind("Программа будет закрыта через ", 0), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const Accessible object(c.window.handle());
        ASSERT_TRUE(object);
        EXPECT_EQ(object.name(), c.name);
        EXPECT_EQ(object.role(), c.role);
        const long state = object.state();
        ASSERT_NE(state, -1);
        EXPECT_EQ((state & STATE_SYSTEM_UNAVAILABLE) != 0, c.unavailable);
        EXPECT_EQ(object.defaultAction(), c.action);
        // The object belongs to the control's window.
        HWND owner = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(object.operator->(), &owner), S_OK);
        EXPECT_EQ(owner, c.window.handle());
    }
}

TEST_F(AccessibleControls, StateAndNameFollowTheControl) {
    const Accessible cancel(forms.main->Pan_Cancel.handle()), seconds(forms.main->Lab_Sec.handle()),
        chang(forms.main->Pan_Chang.handle()), image(forms.main->Image1.handle());
    ASSERT_TRUE(cancel && seconds && chang && image);

    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.state() & STATE_SYSTEM_UNAVAILABLE, 0);
    forms.main->CB_ChangeTime.setChecked(true);  // the interval rule greys "секунд"
    EXPECT_NE(seconds.state() & STATE_SYSTEM_UNAVAILABLE, 0);

    // A panel sunk by a press reads as pressed.
    EXPECT_EQ(chang.state() & STATE_SYSTEM_PRESSED, 0);
    wintest::mouse(forms.main->Pan_Chang.handle(), WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    EXPECT_NE(chang.state() & STATE_SYSTEM_PRESSED, 0);
    wintest::mouse(forms.main->Pan_Chang.handle(), WM_RBUTTONUP, 5, 5);
    EXPECT_EQ(chang.state() & STATE_SYSTEM_PRESSED, 0);

    forms.main->Pan_Cancel.setText("Отмена");
    EXPECT_EQ(cancel.name(), "Отмена");
    forms.main->Image1.setAccessibleName("лес.jpg");
    EXPECT_EQ(image.name(), "лес.jpg");
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(AccessibleControls, DefaultActionClicksLikeTheMouseOnceTheLoopRuns) {
    ASSERT_FALSE(forms.help->visible());
    const Accessible helpButton(forms.main->Pan_Help.handle());
    ASSERT_TRUE(helpButton);
    EXPECT_EQ(helpButton.doDefaultAction(), S_OK);
    EXPECT_FALSE(forms.help->visible());  // not inside the screen reader's call
    wintest::pump();
    EXPECT_TRUE(forms.help->visible());

    const Accessible link(forms.main->SText_Post.handle());
    ASSERT_TRUE(link);
    EXPECT_EQ(link.doDefaultAction(), S_OK);
    wintest::pump();
    ASSERT_EQ(services.links.size(), 1u);
    EXPECT_EQ(services.links[0].first, forms.main->handle());
    EXPECT_EQ(services.links[0].second.rfind("mailto:", 0), 0u);

    // A disabled panel does nothing, as it takes no mouse either; nor does one
    // disabled after the request, before the loop ran it.
    int cancels = 0;
    forms.main->Pan_Cancel.onClick = [&](ui::Component*) { ++cancels; };
    const Accessible cancel(forms.main->Pan_Cancel.handle());
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(FAILED(cancel.doDefaultAction()));
    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.doDefaultAction(), S_OK);
    forms.main->Pan_Cancel.setEnabled(false);
    wintest::pump();
    EXPECT_EQ(cancels, 0);
    forms.main->Pan_Cancel.setEnabled(true);
    EXPECT_EQ(cancel.doDefaultAction(), S_OK);
    wintest::pump();
    EXPECT_EQ(cancels, 1);

    // Labels have no action.
    const Accessible label(forms.main->Lab_Min.handle());
    ASSERT_TRUE(label);
    EXPECT_EQ(label.doDefaultAction(), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(wintest::recordedErrors().empty());
}

TEST_F(AccessibleControls, ErrorsOfTheActionGoToTheErrorMessage) {
    forms.main->Pan_Chang.onClick = [](ui::Component*) { throw std::runtime_error("Картинка не выбрана"); };
    const Accessible chang(forms.main->Pan_Chang.handle());
    ASSERT_TRUE(chang);
    EXPECT_EQ(chang.doDefaultAction(), S_OK);
    wintest::pump();
    ASSERT_EQ(wintest::recordedErrors().size(), 1u);
    EXPECT_EQ(wintest::recordedErrors()[0], "Картинка не выбрана");
}

TEST_F(AccessibleControls, AnObjectKeptPastItsWindowFailsInsteadOfReachingIt) {
    auto panel = std::make_unique<ui::PanelButton>();
    panel->create(*forms.main, ui::at(0, 0, 50, 20).caption("Временная"));
    const Accessible object(panel->handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(object.name(), "Временная");
    panel.reset();
    EXPECT_EQ(object.name(), "<none>");
    EXPECT_EQ(object.role(), -1);
    EXPECT_TRUE(FAILED(object.doDefaultAction()));
}

}  // namespace
