// A check box. onClick is raised on every change of its checked state, whether
// the user or the program makes it; setting the state it already has raises nothing.
#pragma once

#include "ui/wnd.h"

namespace ui {

class CheckBox : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args, bool checked = false);

    bool checked() const;
    // Raises onClick directly when the state changes; exceptions reach the caller.
    void setChecked(bool checked);

    NotifyEvent onClick;

protected:
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ui
