#include "ui/menus/KeyTransformer.hpp"

#include "platform/ModifierFlags.hpp"

namespace tav {

uint32_t KeyTransformer::cocoaFlags(uint32_t carbonMask) { return ModifierFlags::macFlags(carbonMask); }

} // namespace tav
