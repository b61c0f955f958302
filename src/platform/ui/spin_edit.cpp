/*
 * Number entry: an edit box that takes only digits and signs, with an up-down control at its right
 * edge. The value is parsed from the text on each read; min_ and max_ are applied when code writes
 * a value, on a step, and when focus leaves. The up-down control keeps a fixed position, and only
 * the direction of a press is used. lastText_ holds the text last reported, so onChange fires once
 * per real change; writing_ keeps the EN_CHANGE caused by the control's own writes from being
 * reported twice.
 */
#include "platform/ui/spin_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

namespace ui {
namespace {

// Design units at 96 dpi; scale() turns them into pixels.
constexpr int kButtonWidth = 15;  // at 96 dpi

bool isEditingChar(wchar_t ch) {
    // Backspace and the clipboard/undo/select-all control characters.
    return ch == 8 || ch == 1 || ch == 3 || ch == 22 || ch == 24 || ch == 26;
}

}  // namespace

// Accepts leading spaces, an optional sign, then one or more digits and nothing else. " -42" gives
// -42, while "+", "" and "4 2" fail. The check after each digit rejects anything above INT_MAX, so
// the accepted range is -INT_MAX to INT_MAX.
bool parseSpinText(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A sign alone, or only spaces, has no digits.
    if (i == text.size()) return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
        if (n > INT_MAX) return false;
    }
    value = static_cast<int>(negative ? -n : n);
    return true;
}

// The first value is clamped before it becomes the text.
void SpinEdit::create(Wnd& parent, const WndArgs& args, int minValue, int maxValue, int value, int maxLength) {
    min_ = minValue;
    max_ = maxValue;
    WndArgs edit = args;
    edit.text = std::to_string(clamp(value));
    createWindow(&parent, nullptr, L"EDIT", ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP | WS_CLIPCHILDREN,
                 WS_EX_CLIENTEDGE, edit, colors::window);
    setTabStop(true);
    // Taken after creation so that the first text doesn't count as a change.
    lastText_ = text();
    SendMessageW(handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);

    SIZE client = clientSize();
    // The buttons are a child of the edit box; WS_CLIPCHILDREN keeps the edit's painting off them.
    updown_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | (args.enabled ? 0 : WS_DISABLED),
                              client.cx - scale(kButtonWidth), 0, scale(kButtonWidth), client.cy, handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // The buttons keep no value of their own: each press is turned into a step.
    SendMessageW(updown_, UDM_SETRANGE32, 0, 2);
    // At 1 inside 0..2 both directions are always possible.
    SendMessageW(updown_, UDM_SETPOS32, 0, 1);
    // The right margin keeps the text clear of the buttons.
    SendMessageW(handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, scale(kButtonWidth)));
}

// With min_ above max_ the result is min_.
int SpinEdit::clamp(int value) const { return std::max(min_, std::min(max_, value)); }

// Unparseable text reads as min_. The value is not clamped here, so "500" with a maximum of 100
// reads as 500 until focus leaves.
int SpinEdit::value() const {
    int n = 0;
    return parseSpinText(text(), n) ? n : min_;
}

// The current text is left as it is.
void SpinEdit::setRange(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
}

// Skips only when the text equals both the last reported text and what the box shows. onChange is
// called directly, not through runEvent, so its exceptions reach the caller.
void SpinEdit::writeText(const std::string& text) {
    if (text == lastText_ && text == this->text()) return;
    writing_ = true;
    Wnd::setText(text);
    writing_ = false;
    bool changed = text != lastText_;
    lastText_ = text;
    if (changed && onChange) onChange(this);
}

void SpinEdit::setValue(int value) { writeText(std::to_string(clamp(value))); }

void SpinEdit::setText(const std::string& text) { writeText(text); }

// Summed in long long so that a step past INT_MAX or INT_MIN can't overflow before setValue clamps
// it.
void SpinEdit::step(int delta) {
    long long next = static_cast<long long>(value()) + delta;
    setValue(static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, next))));
}

// The buttons are enabled and disabled with the box.
void SpinEdit::setEnabled(bool enabled) {
    Wnd::setEnabled(enabled);
    if (updown_) EnableWindow(updown_, enabled);
}

// Called for EN_CHANGE from the user; an unchanged text raises nothing.
void SpinEdit::textChangedByUser() {
    std::string now = text();
    if (now == lastText_) return;
    lastText_ = now;
    if (onChange) runEvent([this] { onChange(this); });
}

bool SpinEdit::reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!writing_) textChangedByUser();
        result = 0;
        return true;
    }
    return false;
}

LRESULT SpinEdit::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CHAR: {
        auto ch = static_cast<wchar_t>(wParam);
        // Digits, signs and the editing keys pass; any other character beeps and is dropped.
        if ((ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' || isEditingChar(ch)) break;
        MessageBeep(0);
        return 0;
    }
    case WM_KEYDOWN:
        // The arrow keys step as the buttons do.
        if (wParam == VK_UP || wParam == VK_DOWN) {
            runEvent([&] { step(wParam == VK_UP ? 1 : -1); });
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == updown_ && header->code == UDN_DELTAPOS) {
            auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
            int delta = change->iDelta > 0 ? 1 : -1;
            // Taking the focus on a press means that leaving later runs the clamp of WM_KILLFOCUS.
            if (GetFocus() != handle() && canFocus()) setFocus();
            runEvent([&] { step(delta); });
            return 1;  // the buttons' own position stays where it is
        }
        break;
    }
    case WM_KILLFOCUS: {
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        int n = 0;
        // Default processing runs first. A parsed value out of range is snapped, e.g. "150" in
        // 1..99 becomes 99; unparseable text is left alone.
        if (parseSpinText(text(), n) && clamp(n) != n) runEvent([&] { setValue(n); });
        return result;
    }
    case WM_SIZE: {
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        if (updown_) {
            SIZE client = clientSize();
            // Keeps the buttons at the right edge and full height after each resize.
            SetWindowPos(updown_, nullptr, client.cx - scale(kButtonWidth), 0, scale(kButtonWidth), client.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageW(handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, scale(kButtonWidth)));
        }
        return result;
    }
    default:
        break;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
