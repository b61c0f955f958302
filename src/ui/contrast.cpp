/*
 * Keeps the high-contrast setting as last read from the platform services.
 */
#include "ui/contrast.h"

#include "platform/services.h"

namespace ui {
namespace {

bool contrastOn = false;

}  // namespace

bool highContrast() { return contrastOn; }

void readHighContrast() { contrastOn = platform::services().highContrast(); }

}  // namespace ui
