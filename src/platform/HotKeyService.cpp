/*
 * Accepts a combination only if its key has an evdev code and it carries a Carbon modifier or is a
 * function key.
 */
#include "platform/HotKeyService.hpp"

#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"

namespace tav {

bool HotKeyService::isRegistrable(HotKeyCombination combination) {
    if (!MacKeyCodes::evdevCode(combination.keyCode)) return false;
    return (combination.carbonModifiers & ModifierFlags::kCarbonModifiers) != 0 ||
           MacKeyCodes::isFunctionKey(combination.keyCode);
}

} // namespace tav
