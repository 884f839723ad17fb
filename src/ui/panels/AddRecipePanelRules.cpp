/*
 * Pure decisions for the favourite panel, computed from the arguments alone, so they need no
 * window.
 */
#include "ui/panels/AddRecipePanelRules.hpp"

#include "platform/ModifierFlags.hpp"

#include <algorithm>

namespace tav {

namespace {
constexpr int kEscape = 53;
constexpr int kReturn = 36;
} // namespace

std::optional<Rect> favouritePanelFrame(const Rect& mainFrame) {
    // A 1000 x 700 pad at the origin gives 300 x 200 at (350, 250); a 200 x 150 pad gives 150 x
    // 100 at (25, 25).
    const double width = std::min(mainFrame.width - 50, 300.0);
    const double height = std::min(mainFrame.height - 50, 200.0);
    if (!mainFrame.isFinite() || width <= 0 || height <= 0) return std::nullopt;
    return Rect{mainFrame.x + (mainFrame.width - width) / 2, mainFrame.y + (mainFrame.height - height) / 2, width,
                height};
}

PanelKey decidePanelKey(std::uint32_t flags, int macKeyCode, const PanelFields& fields) {
    if (flags & ModifierFlags::kDeviceIndependentMask) return PanelKey::notHandled;
    if (macKeyCode == kEscape) {
        // With both fields filled and the address focused, repeated Escape clears the address,
        // moves to the title, clears the title, then closes.
        if (fields.titleFocused) return fields.titleEmpty ? PanelKey::close : PanelKey::clearTitle;
        if (fields.addressFocused) return fields.addressEmpty ? PanelKey::focusTitle : PanelKey::clearAddress;
        return PanelKey::close;
    }
    if (macKeyCode == kReturn) return fields.titleFocused ? PanelKey::focusAddress : PanelKey::confirm;
    return PanelKey::notHandled;
}

} // namespace tav
