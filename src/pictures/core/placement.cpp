/*
 * Holds the single table of wallpaper placements in menu order and looks a choice up by enum or by
 * stored text. System comes first and is what both lookups give when nothing else fits.
 */
#include "pictures/core/placement.h"

#include "platform/core/ascii_text.h"

namespace pictures {

const std::vector<PlacementInfo>& placements() {
    static const std::vector<PlacementInfo> all = {
        {Placement::System, "Как задано в Windows", "", -1, nullptr, nullptr},
        {Placement::Fill, "Заполнение", "fill", 4, "10", "0"},
        {Placement::Fit, "По размеру", "fit", 3, "6", "0"},
        {Placement::Stretch, "Растянуть", "stretch", 2, "2", "0"},
        {Placement::Center, "По центру", "center", 0, "0", "0"},
        {Placement::Tile, "Замостить", "tile", 1, "0", "1"},
        {Placement::Span, "Расширение", "span", 5, "22", "0"},
    };
    return all;
}

const PlacementInfo& placementInfo(Placement placement) {
    for (const PlacementInfo& info : placements())
        if (info.placement == placement) return info;
    // An enum value missing from the table gives the System row.
    return placements().front();
}

Placement placementOfText(const std::string& text) {
    const std::string lower = platform::lowerAscii(text);
    if (lower.empty()) return Placement::System;
    for (const PlacementInfo& info : placements())
        if (lower == info.text) return info.placement;
    return Placement::System;
}

}  // namespace pictures
