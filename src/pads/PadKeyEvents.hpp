#pragma once
// A GDK key press as the pad key rules see it: modifier flags (Ctrl = Command, Super = Control) and
// the name of the physical key in the current layout, whatever Shift or Caps Lock did to the keyval.
#include "pads/PadKeyCommand.hpp"

#include <gdk/gdk.h>

namespace tav {

std::uint32_t padModifierFlags(guint state, guint levelZeroKeyval);
std::string padKeyName(guint levelZeroKeyval);
PadKeyEvent padKeyEventFrom(const GdkEventKey& event);

} // namespace tav
