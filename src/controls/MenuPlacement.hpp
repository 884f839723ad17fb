#pragma once
// Where a pop-up menu's top-left corner goes, in GDK root coordinates (y down): at the pointer moved by a few
// points, or at a fixed point such as the corner of the button that opened it.
#include "platform/Geometry.hpp"

#include <optional>

namespace tav {

class MenuPlacement {
  public:
    // Exactly at the pointer.
    static MenuPlacement atPointer() { return MenuPlacement({0, 0}, std::nullopt); }
    // The favourite's edit menu and the search-engine menu open just below the pointer.
    static MenuPlacement belowPointer() { return MenuPlacement({0, 2}, std::nullopt); }
    // The side strip's menu: a little left of and below the pointer, so the strip stays in sight.
    static MenuPlacement besideSideStrip() { return MenuPlacement({-5, 2}, std::nullopt); }
    // At the top-right corner of a button, given in root coordinates.
    static MenuPlacement atButtonCorner(const Rect& button) {
        return MenuPlacement({0, 0}, Point{button.maxX(), button.y});
    }

    // The menu's top-left corner for the pointer at `pointer`.
    Point topLeft(Point pointer) const {
        if (fixed_) return *fixed_;
        return {pointer.x + offset_.x, pointer.y + offset_.y};
    }
    bool followsPointer() const { return !fixed_; }

  private:
    MenuPlacement(Point offset, std::optional<Point> fixed) : offset_(offset), fixed_(fixed) {}

    Point offset_;
    std::optional<Point> fixed_;
};

} // namespace tav
