// The small pictures of the drive box and the folder list, drawn with GDI.
#pragma once

#include "pictures/core/browser_rules.h"

#include <windows.h>

namespace ui {

// Each picture fills a cell of kGlyphSize x kGlyphSize pixels whose top-left
// corner is at x, y.
constexpr int kGlyphSize = 16;

void drawDriveGlyph(HDC dc, int x, int y, pictures::DriveKind kind);
void drawFolderGlyph(HDC dc, int x, int y, pictures::FolderLineKind kind);

}  // namespace ui
