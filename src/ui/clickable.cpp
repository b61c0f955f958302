#include "ui/clickable.h"

#include "platform/handles.h"
#include "platform/text.h"

namespace ui {
namespace {

wchar_t lowerCase(wchar_t c) {
    CharLowerBuffW(&c, 1);
    return c;
}

// The caption with the access key marked for DrawText: the first occurrence of
// the letter as it is given (else in the other case) gets "&", and every "&"
// of the caption is doubled.
std::wstring markedCaption(const std::wstring& caption, const std::wstring& key) {
    size_t at = std::wstring::npos;
    if (!key.empty()) {
        at = caption.find(key[0]);
        for (size_t i = 0; at == std::wstring::npos && i < caption.size(); ++i)
            if (lowerCase(caption[i]) == lowerCase(key[0])) at = i;
    }
    std::wstring marked;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (i == at) marked += L'&';
        if (caption[i] == L'&') marked += L'&';
        marked += caption[i];
    }
    return marked;
}

}  // namespace

void Clickable::click() {
    if (onClick) onClick(this);
}

void Clickable::setAccessKey(const std::string& letter) {
    accessKey_ = platform::widen(letter);
    invalidate();
}

bool Clickable::pressAccessKey(wchar_t key) {
    if (accessKey_.empty() || lowerCase(key) != lowerCase(accessKey_[0])) return false;
    if (!enabled() || !visible()) return false;
    runEvent([this] { click(); });
    return true;
}

std::string Clickable::accessibleShortcut() const {
    return accessKey_.empty() ? std::string() : "Alt+" + platform::narrow(accessKey_.c_str(), 1);
}

bool Clickable::releaseClicks(int x, int y) {
    RECT client{};
    GetClientRect(handle(), &client);
    const bool clicks = clickArmed_ && PtInRect(&client, POINT{x, y});
    clickArmed_ = false;
    return clicks;
}

void Clickable::drawCaption(HDC dc, RECT rect, UINT format) const {
    const HWND root = GetAncestor(handle(), GA_ROOT);
    const bool cues = !(SendMessageW(root ? root : handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL);
    // Without the cues the caption is drawn as it is, so it looks exactly as
    // designed (DT_HIDEPREFIX may still leave room for the marks).
    const std::wstring caption = cues ? markedCaption(platform::widen(text()), accessKey_) : platform::widen(text());
    const platform::SelectedObject selectedFont(dc, fontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor());
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, format | (cues ? 0 : DT_NOPREFIX));
}

LRESULT Clickable::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETTEXT: {
        LRESULT result = PaintedWnd::wndProc(msg, wParam, lParam);
        invalidate();
        return result;
    }
    case WM_UPDATEUISTATE:
        invalidate();
        break;
    default:
        break;
    }
    return PaintedWnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
