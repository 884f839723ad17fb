#pragma once
// Stored Carbon modifier masks as the platform's modifier flags (menus, the shortcut recorder, hotkeys).
#include <cstdint>

namespace tav {

class KeyTransformer {
  public:
    // Each of the four Carbon bits maps on its own; any other bit is ignored.
    static uint32_t cocoaFlags(uint32_t carbonMask);
};

} // namespace tav
