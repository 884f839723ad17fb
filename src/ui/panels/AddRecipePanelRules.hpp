#pragma once
// The favourite panel's decisions: where it goes over the main pad and what Escape and Return do.
#include "platform/Geometry.hpp"

#include <cstdint>
#include <optional>

namespace tav {

// At most 300 x 200, 50 points smaller than the main pad, centred on it (screen space). None while the pad
// is too small to hold it (no main pad frame stored yet).
std::optional<Rect> favouritePanelFrame(const Rect& mainFrame);

enum class PanelKey { notHandled, clearTitle, close, clearAddress, focusTitle, focusAddress, confirm };

struct PanelFields {
    bool titleFocused = false;
    bool titleEmpty = true;
    bool addressFocused = false;
    bool addressEmpty = true;
};

// `flags` are the mac event flags of the key (ModifierFlags::eventFlags): any from Caps Lock upward leaves the
// key to the fields. Escape with no field focused closes without saving.
PanelKey decidePanelKey(std::uint32_t flags, int macKeyCode, const PanelFields& fields);

} // namespace tav
