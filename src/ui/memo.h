// A multi-line, read-only text box.
#pragma once

#include "ui/wnd.h"

#include <vector>

namespace ui {

struct MemoOptions {
    bool verticalScrollBar = false;
    bool flat = false;         // no 3-D border
    bool arrowCursor = false;  // the arrow instead of the text cursor
    bool tabStop = true;
};

class Memo : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args, const MemoOptions& options = {});

    // Lines joined with CR LF.
    void setLines(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;

    // The memo received the focus.
    NotifyEvent onEnter;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool arrowCursor_ = false;
};

}  // namespace ui
