// A picture on the form (Image1): holds a DIB (BITMAPINFO bytes and pixel rows)
// and draws it at the picture's size or stretched to the control, with plain
// StretchDIBits in COLORONCOLOR mode. Where no picture is drawn the control is
// see-through: its window region is cut down to the drawn picture.
#pragma once

#include "ui/wnd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PictureView : public PaintedWnd {
public:
    void create(Wnd& parent, const WndArgs& args);

    // info: BITMAPINFOHEADER with masks and colour table as needed; bits: the rows.
    // width/height: the size the picture is shown at when not stretched
    // (0: the DIB's own size). Throws std::invalid_argument for a header GDI
    // could not take.
    void setPicture(std::vector<std::uint8_t> info, std::vector<std::uint8_t> bits, int width = 0, int height = 0);
    void clear();
    bool empty() const { return info_.empty(); }
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }

    // Auto-size: a new picture resizes the control to the picture's size.
    void setAutoSize(bool on);
    void setCenter(bool on);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    // Where the picture is drawn, in client coordinates (empty without picture).
    RECT pictureRect() const;

    // A graphic to a screen reader, by the name given with setAccessibleName().
    long accessibleRole() const override;
    long accessibleState() const override;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void changed();
    void paint(HDC dc) override;

    std::vector<std::uint8_t> info_;
    std::vector<std::uint8_t> bits_;
    int width_ = 0;
    int height_ = 0;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    // Where the window's region was last cut to the picture.
    std::optional<RECT> shaped_;
};

}  // namespace ui
