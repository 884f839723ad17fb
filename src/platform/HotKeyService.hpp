#pragma once
// System-wide keyboard shortcuts. A hotkey has a text identifier, a combination (a stored key position and a
// Carbon modifier mask) and a handler that runs on the main loop. Hotkeys come and go one at a time.
#include <cstdint>
#include <functional>
#include <string>

namespace tav {

struct HotKeyCombination {
    int keyCode = 0; // mac virtual key code
    uint32_t carbonModifiers = 0;

    bool operator==(const HotKeyCombination&) const = default;
};

class HotKeyService {
  public:
    virtual ~HotKeyService() = default;

    // False when the combination cannot be built (see isRegistrable) or is already held, by one of our own
    // hotkeys or by another program; nothing is registered then. A hotkey registered again under the same
    // identifier replaces the earlier one.
    virtual bool registerHotKey(const std::string& identifier, HotKeyCombination combination,
                                std::function<void()> handler) = 0;
    virtual void unregisterHotKey(const std::string& identifier) = 0;
    // Whether registerHotKey would take the combination now; nothing stays registered.
    virtual bool isAvailable(HotKeyCombination combination) = 0;
    // X server time of the last hotkey press, so the window it shows can take focus (0 before any).
    virtual uint32_t lastEventTime() const = 0;

    // A key the code table knows, with Command, Option, Control or Shift, or one of F1 to F20 alone.
    static bool isRegistrable(HotKeyCombination combination);
};

} // namespace tav
