#pragma once
// Page zoom in fixed steps between bounds, from the pad's menu and keys. The stored value is the sum as
// computed, so repeated steps carry the representation error of 0.1 (1.2000000000000002).
#include <optional>
#include <string>

namespace tav {

class WebRecords;
class WebPadHost;

enum class ZoomStep { in, out, reset };

class PageZoom {
  public:
    static constexpr double step = 0.1;
    static constexpr double lowest = 0.5;
    static constexpr double highest = 2.0;
    static constexpr double resetValue = 1.0;

    // The next zoom, or none when it would not change (at a bound, or reset at 1.0).
    static std::optional<double> stepped(double zoom, ZoomStep how);
};

// One step for a pad, stored and applied through its controller; nothing for a pad the store does not hold.
void stepPadZoom(const WebRecords& records, WebPadHost& host, const std::string& padID, ZoomStep how);

} // namespace tav
