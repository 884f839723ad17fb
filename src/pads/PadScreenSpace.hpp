#pragma once
// Turns pad frames (y up, origin at the primary monitor's bottom-left) into GDK root rectangles
// (y down) and back. Kept to one place so nothing else converts.
#include "pads/Rect.hpp"

namespace tav::padspace {

struct RootRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RootRect&) const = default;
};

// `primary` is the primary monitor's geometry in root coordinates.
RootRect toRoot(const Rect& frame, const RootRect& primary);
Rect fromRoot(const RootRect& root, const RootRect& primary);

} // namespace tav::padspace
