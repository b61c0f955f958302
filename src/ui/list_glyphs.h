// The small pictures of the drive box and the folder list, drawn with GDI.
#pragma once

#include "ui/core/file_lists.h"

#include <windows.h>

namespace ui {

// Each picture fills a cell of kGlyphSize x kGlyphSize pixels at 96 dpi (scaled
// to dpi) whose top-left corner is at x, y.
constexpr int kGlyphSize = 16;

void drawDriveGlyph(HDC dc, int x, int y, int dpi, ui::DriveKind kind);
void drawFolderGlyph(HDC dc, int x, int y, int dpi, ui::FolderLineKind kind);

}  // namespace ui
