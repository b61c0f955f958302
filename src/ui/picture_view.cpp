/*
 * Holds a DIB and draws it with StretchDIBits into a rectangle that pictureRect derives from the
 * client size and the stretch and centre flags. Each setter stores its state and calls changed(),
 * which cuts the window region to that rectangle when it has moved, then repaints. Before the
 * window exists changed() does nothing, so create() calls it once the handle is there.
 */
#include "ui/picture_view.h"

#include "platform/handles.h"

#include <oleacc.h>

#include <cstdlib>
#include <stdexcept>

namespace ui {

void PictureView::create(Wnd& parent, const WndArgs& args) {
    shaped_.reset();  // a new window has no region yet
    registerClass(L"MurvanePicture", 0);
    createWindow(&parent, nullptr, L"MurvanePicture", 0, 0, args);
    changed();
}

void PictureView::setPicture(std::vector<std::uint8_t> info, std::vector<std::uint8_t> bits, int width, int height) {
    // The size check comes before the cast, so the header fields are only read from enough bytes.
    if (info.size() < sizeof(BITMAPINFOHEADER)) throw std::invalid_argument("Bitmap image is not valid");
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0 || bits.empty())
        throw std::invalid_argument("Bitmap image is not valid");
    // A width or height of 0 or less falls back to the DIB's own size. biHeight is taken as its
    // absolute value because its sign only gives the row order.
    width_ = width > 0 ? width : header->biWidth;
    height_ = height > 0 ? height : std::abs(header->biHeight);
    info_ = std::move(info);
    bits_ = std::move(bits);
    if (autoSize_) {
        RECT r = bounds();
        setBounds(r.left, r.top, width_, height_);
    }
    changed();
}

void PictureView::clear() {
    info_.clear();
    bits_.clear();
    width_ = height_ = 0;
    changed();
}

void PictureView::setAutoSize(bool on) {
    autoSize_ = on;
    if (on && !empty()) {
        RECT r = bounds();
        setBounds(r.left, r.top, width_, height_);
    }
    changed();
}

void PictureView::setCenter(bool on) {
    center_ = on;
    changed();
}

void PictureView::setStretch(bool on) {
    stretch_ = on;
    changed();
}

long PictureView::accessibleRole() const { return ROLE_SYSTEM_GRAPHIC; }

long PictureView::accessibleState() const { return STATE_SYSTEM_READONLY; }

RECT PictureView::pictureRect() const {
    RECT r{};
    if (empty()) return r;
    SIZE client = clientSize();
    if (stretch_) return {0, 0, client.cx, client.cy};
    // A centred origin may go negative: a 200-wide picture in a 100-wide client starts at x = -50.
    int left = center_ ? (client.cx - width_) / 2 : 0;
    int top = center_ ? (client.cy - height_) / 2 : 0;
    return {left, top, left + width_, top + height_};
}

void PictureView::changed() {
    if (!handle()) return;
    const RECT r = pictureRect();
    // A new region costs the window a move of its own: made only when the picture's place differs.
    if (!shaped_ || !EqualRect(&*shaped_, &r)) {
        platform::GdiObject<HRGN> region(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        // On failure the wrapper keeps the region and shaped_ is left as it was, so the next
        // change tries again.
        if (SetWindowRgn(handle(), region.get(), TRUE)) {
            region.release();  // the window owns the region from here on
            shaped_ = r;
        }
    }
    invalidate();
}

void PictureView::paint(HDC dc) {
    if (empty()) return;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info_.data());
    RECT r = pictureRect();
    int old = SetStretchBltMode(dc, COLORONCOLOR);
    // The source is always the whole DIB; only the destination rectangle changes with stretch and
    // centre.
    StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, header->biWidth,
                  std::abs(header->biHeight), bits_.data(), reinterpret_cast<const BITMAPINFO*>(info_.data()),
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old);
}

LRESULT PictureView::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        changed();
        break;
    default:
        break;
    }
    return PaintedWnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
