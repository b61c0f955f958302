#include "ui/bevel.h"

#include "platform/handles.h"

#include <oleacc.h>

namespace ui {

void Bevel::create(Wnd& parent, const WndArgs& args, BevelCut cut) {
    cut_ = cut;
    shapedEdge_ = 0;  // a new window has no region yet
    registerClass(L"MurvaneBevel", 0);
    createWindow(&parent, nullptr, L"MurvaneBevel", 0, 0, args);
    shapeToFrame();
}

long Bevel::accessibleRole() const { return ROLE_SYSTEM_GROUPING; }

void Bevel::shapeToFrame() {
    SIZE size = clientSize();
    const int edge = scale(1);
    // A new region costs the window a move of its own: made only when the frame differs.
    if (size.cx == shapedSize_.cx && size.cy == shapedSize_.cy && edge == shapedEdge_) return;
    platform::GdiObject<HRGN> frame(CreateRectRgn(0, 0, size.cx, size.cy));
    const platform::GdiObject<HRGN> inside(CreateRectRgn(edge, edge, size.cx - edge, size.cy - edge));
    CombineRgn(frame.get(), frame.get(), inside.get(), RGN_DIFF);
    if (!SetWindowRgn(handle(), frame.get(), TRUE)) return;
    frame.release();  // the window owns the region from here on
    shapedSize_ = size;
    shapedEdge_ = edge;
}

void Bevel::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle(), &client);
    drawBevel(dc, client, cut_, scale(1));
}

LRESULT Bevel::wndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        shapeToFrame();
        break;
    default:
        break;
    }
    return PaintedWnd::wndProc(msg, wParam, lParam);
}

}  // namespace ui
