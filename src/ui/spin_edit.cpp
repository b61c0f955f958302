#include "ui/spin_edit.h"

#include "platform/handles.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <string>

namespace ui {
namespace {

// At 96 dpi: the buttons show in the field's last 15 pixels; their window is
// 16 wide (the common controls' own width), its last column under the
// field's right edge.
constexpr int kButtonWidth = 15;
constexpr int kButtonWindowWidth = 16;

bool isEditingChar(wchar_t ch) {
    // Backspace and the clipboard/undo/select-all control characters.
    return ch == 8 || ch == 1 || ch == 3 || ch == 22 || ch == 24 || ch == 26;
}

// What typing takes into the field besides the editing keys.
bool isTypedChar(wchar_t ch) { return (ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-'; }

// The clipboard's text; empty when it holds none.
std::wstring clipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return {};
    const platform::ScopeExit closeClipboard([] { CloseClipboard(); });
    HGLOBAL block = GetClipboardData(CF_UNICODETEXT);  // the clipboard's own
    const void* data = block ? GlobalLock(block) : nullptr;
    if (!data) return {};
    const platform::ScopeExit unlock([block] { GlobalUnlock(block); });
    const auto* chars = static_cast<const wchar_t*>(data);
    const size_t capacity = GlobalSize(block) / sizeof(wchar_t);
    size_t n = 0;
    while (n < capacity && chars[n]) ++n;
    return std::wstring(chars, n);
}

}  // namespace

bool parseSpinText(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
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

void SpinEdit::create(Wnd& parent, const WndArgs& args, int minValue, int maxValue, int value, int maxLength) {
    min_ = minValue;
    max_ = maxValue;
    WndArgs edit = args;
    edit.text = std::to_string(clamp(value));
    // One line, typed into as into a single-line field (the keys and the
    // characters are filtered below); a multi-line edit only because that kind
    // lets the line be placed in the middle of the field's height.
    createWindow(&parent, nullptr, L"EDIT", ES_MULTILINE | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP | WS_CLIPCHILDREN,
                 WS_EX_CLIENTEDGE, edit, colors::window);
    setTabStop(true);
    lastText_ = text();
    SendMessageW(handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);

    const RECT place = buttonsPlace();
    updown_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | (args.enabled ? 0 : WS_DISABLED),
                              place.left, place.top, place.right - place.left, place.bottom - place.top, handle(),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(updown_, buttonsProc, 0, reinterpret_cast<DWORD_PTR>(this));
    placeButtons();
    // The buttons keep no value of their own: each press is turned into a step.
    SendMessageW(updown_, UDM_SETRANGE32, 0, 2);
    SendMessageW(updown_, UDM_SETPOS32, 0, 1);
}

LRESULT CALLBACK SpinEdit::buttonsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR field) {
    if (msg == WM_GETOBJECT) {
        const auto* self = reinterpret_cast<const SpinEdit*>(field);
        if (LRESULT object = accessibleObject(hwnd, wParam, lParam, &self->buttonsObject_)) return object;
    } else if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, buttonsProc, id);
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

RECT SpinEdit::buttonsPlace() const {
    const SIZE client = clientSize();
    const int left = client.cx - scale(kButtonWidth);
    return {left, 0, left + scale(kButtonWindowWidth), client.cy};
}

// The buttons at the field's right edge, as high as the field, at its scale
// (the control makes itself 16 pixels wide whatever it is asked for when it
// is created, so it is placed again where that differs from the place); the
// digits beside them, in the middle of the field's height.
void SpinEdit::placeButtons() {
    if (!updown_) return;
    const SIZE client = clientSize();
    const RECT place = buttonsPlace();
    RECT now{};
    GetWindowRect(updown_, &now);
    MapWindowPoints(HWND_DESKTOP, handle(), reinterpret_cast<POINT*>(&now), 2);
    if (!EqualRect(&now, &place))
        SetWindowPos(updown_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, scale(kButtonWidth)));
    int lineHeight = 0;
    if (const platform::WindowDC dc(handle()); dc) {
        const platform::SelectedObject selectedFont(dc.get(), fontHandle());
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc.get(), &metrics)) lineHeight = metrics.tmHeight;
    }
    const LONG wanted = std::max<LONG>(0, (client.cy - lineHeight) / 2);
    RECT area{0, wanted, client.cx, client.cy};
    SendMessageW(handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&area));
    // The control may put its line a little below the top of the area it is
    // given: the area moves by as much.
    if (GetWindowTextLengthW(handle()) > 0) {
        const auto drawnTop = static_cast<short>(HIWORD(SendMessageW(handle(), EM_POSFROMCHAR, 0, 0)));
        if (drawnTop != wanted && area.top + wanted - drawnTop >= 0) {
            area.top += wanted - drawnTop;
            SendMessageW(handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&area));
        }
    }
}

int SpinEdit::clamp(int value) const { return std::max(min_, std::min(max_, value)); }

int SpinEdit::value() const {
    int n = 0;
    return parseSpinText(text(), n) ? n : min_;
}

void SpinEdit::setRange(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
}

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

void SpinEdit::step(int delta) {
    long long next = static_cast<long long>(value()) + delta;
    setValue(static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, next))));
}

void SpinEdit::setEnabled(bool enabled) {
    Wnd::setEnabled(enabled);
    if (updown_) EnableWindow(updown_, enabled);
}

void SpinEdit::paste() {
    if (GetWindowLongPtrW(handle(), GWL_STYLE) & ES_READONLY) return;
    const std::wstring pasted = clipboardText(handle());
    std::wstring kept;
    for (wchar_t ch : pasted)
        if (isTypedChar(ch)) kept.push_back(ch);
    // What typing would refuse is left out, with the beep typing gives.
    if (kept.size() != pasted.size()) MessageBeep(0);

    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<size_t>(GetWindowTextLengthW(handle()));
    const auto limit = static_cast<size_t>(SendMessageW(handle(), EM_GETLIMITTEXT, 0, 0));
    const size_t selected = end > start ? end - start : 0;
    const size_t room = limit > length - selected ? limit - (length - selected) : 0;
    if (kept.size() > room) kept.resize(room);
    if (kept.empty()) return;
    SendMessageW(handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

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
        if (isTypedChar(ch) || isEditingChar(ch)) break;
        MessageBeep(0);
        return 0;
    }
    case WM_PASTE:  // Ctrl+V, Shift+Insert and the context menu all come here
        paste();
        return 0;
    case WM_KEYDOWN:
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
            if (GetFocus() != handle() && canFocus()) setFocus();
            runEvent([&] { step(delta); });
            return 1;  // the buttons' own position stays where it is
        }
        break;
    }
    case WM_KILLFOCUS: {
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        int n = 0;
        if (parseSpinText(text(), n) && clamp(n) != n) runEvent([&] { setValue(n); });
        return result;
    }
    case WM_NCPAINT: {
        // The edit draws its frame through a window DC, which no child clips:
        // over the buttons too, which nothing would repaint.
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        if (updown_) RedrawWindow(updown_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return result;
    }
    case WM_SIZE: {
        LRESULT result = Wnd::wndProc(msg, wParam, lParam);
        placeButtons();
        return result;
    }
    default:
        break;
    }
    return Wnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
