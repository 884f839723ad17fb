#pragma once
// The screens the trackers sit on and the conversion between screen space and root-window pixels.
#include "app/TrackerGeometry.hpp"
#include "platform/TrackerWindows.hpp"

#include <cstdint>
#include <vector>

namespace tav {

struct TrackerScreen {
    std::uint32_t number = 0; // display number
    TrackerRect frame;        // screen space
};

class TrackerScreens {
public:
    virtual ~TrackerScreens() = default;
    // In screen order.
    virtual std::vector<TrackerScreen> screens() const = 0;
    virtual TrackerWindows::Rect toRoot(const TrackerRect& rect) const = 0;
    virtual TrackerPoint fromRoot(TrackerWindows::Point point) const = 0;
};

} // namespace tav
