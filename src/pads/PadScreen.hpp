#pragma once
// What the pads need to know of a monitor, in pad coordinates (y up).
#include "pads/Rect.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tav {

struct PadScreen {
    Rect frame;        // the whole monitor
    Rect visibleFrame; // without panels
    std::uint32_t number = 0;
    bool operator==(const PadScreen&) const = default;
};

// The monitors in order, primary first, and the pointer. Seam between the pad logic and GDK.
class PadScreenSource {
  public:
    virtual ~PadScreenSource() = default;
    virtual std::vector<PadScreen> screens() const = 0;
    virtual std::optional<PadScreen> screenUnderMouse() const = 0;
};

// The screen a frame is on: the one with the largest positive overlap; none without overlap.
std::optional<PadScreen> screenOfFrame(const std::vector<PadScreen>& screens, const Rect& frame);

} // namespace tav
