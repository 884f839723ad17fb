#pragma once
// The info button without a display: its square geometry, what a crossing or a press does to the popover,
// and the colours of circle and glyph.
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"

namespace tav {

struct InfoButtonGeometry {
    Size frame;      // squared to the width
    double fontSize; // of the "?" glyph
    Rect circle;     // inset 2 points
};

struct InfoButtonColors {
    bool filled;
    Rgba circle;
    Rgba glyph;
};

class InfoButtonModel {
  public:
    enum class PopoverAction { none, show, close };

    static constexpr double kPopoverMargin = 20;
    static constexpr double kInactiveAlpha = 0.35;

    bool showOnHover = false;
    bool fillMode = true;
    Rgba primaryColor{0.5, 0.5, 0.5, 1};
    Rgba secondaryColor = Rgba::white();
    bool mouseInside = false;

    static InfoButtonGeometry geometry(Size frame);
    // The popover holds its label with a margin all round.
    static Size popoverContentSize(Size label);

    // The pointer entered or left. A crossing that only reflects a grab ending moves the state without
    // touching the popover. Every crossing redraws.
    PopoverAction crossing(bool inside, bool grabEnded = false);
    // Each press toggles the popover.
    static PopoverAction press(bool popoverShown);

    InfoButtonColors colors(bool popoverShown) const;
};

} // namespace tav
