// "Расположение": how the wallpaper lies on the screen. The changer sets the
// placement before every picture it puts on the desktop; choosing an item
// also places the picture shown now.
#include "app/main_form.h"

#include "pictures/wallpaper_placement.h"

#include <cstddef>

namespace app {

pictures::Placement TForm1::placement() const {
    for (std::size_t i = 0; i < N_Placements.size(); ++i)
        if (N_Placements[i].checked) return pictures::placements()[i].placement;
    return pictures::Placement::System;
}

ui::MenuItem& TForm1::placementItem(pictures::Placement placement) {
    for (std::size_t i = 0; i < N_Placements.size(); ++i)
        if (pictures::placements()[i].placement == placement) return N_Placements[i];
    return N_Placements.front();
}

void TForm1::N_PlacementClick(ui::Component* sender) {
    for (ui::MenuItem& item : N_Placements)
        if (&item == sender) N_Placement.checkRadio(item);
    pictures::placeShownWallpaper(placement());
}

}  // namespace app
