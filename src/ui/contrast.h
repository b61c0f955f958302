// The user's high-contrast scheme. While it is on, the controls the toolkit
// draws or colours itself leave their designed colours for the system's pairs
// (see Wnd::textColor and Wnd::brush); while it is off nothing changes.
#pragma once

namespace ui {

// Whether a high-contrast scheme is on, as last read.
bool highContrast();

// Reads the setting again through the platform services (at start, and when the
// system says its colours or settings changed).
void readHighContrast();

}  // namespace ui
