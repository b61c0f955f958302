/*
 * Creates a read-only multi-line EDIT control and converts between a list of lines and its CR LF
 * text. Its window procedure shows the arrow instead of the text cursor when asked, and raises
 * onEnter once the edit control has taken the focus.
 */
#include "ui/memo.h"

namespace ui {

void Memo::create(Wnd& parent, const WndArgs& args, const MemoOptions& options) {
    DWORD style = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | (options.verticalScrollBar ? WS_VSCROLL : 0) |
                  (options.tabStop ? WS_TABSTOP : 0);
    createWindow(&parent, nullptr, L"EDIT", style, options.flat ? 0 : WS_EX_CLIENTEDGE, args, colors::window);
    setTabStop(options.tabStop);
    arrowCursor_ = options.arrowCursor;
}

void Memo::setLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes only between lines: {"a","b"} gives "a\r\nb", with no CR LF at the
        // end.
        if (i) text += "\r\n";
        text += lines[i];
    }
    setText(text);
}

std::vector<std::string> Memo::lines() const {
    std::vector<std::string> result;
    std::string all = text();
    size_t start = 0;
    // The <= lets a text ending in CR LF yield a last empty line: "a\r\n" gives {"a", ""}, and
    // empty text gives one empty line.
    while (start <= all.size()) {
        size_t end = all.find("\r\n", start);
        if (end == std::string::npos) {
            result.push_back(all.substr(start));
            break;
        }
        result.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

LRESULT Memo::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETCURSOR:
        if (arrowCursor_ && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_SETFOCUS: {
        // The default handling runs first, so the control already holds the focus when onEnter
        // sees it.
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        if (onEnter) runEvent([this] { onEnter(this); });
        return result;
    }
    default:
        break;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
