#pragma once
// The side of the primary monitor where a desktop panel reserves space, from how far the work area stays
// away from each edge; "bottom" when nothing is reserved.
#include <string>

namespace tav {

struct EdgeInsets {
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::string panelSide(const EdgeInsets& insets);

} // namespace tav
