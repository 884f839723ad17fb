#pragma once
// A stored frame in screen points, origin bottom-left, y up.
#include <cmath>

namespace tav {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tav
