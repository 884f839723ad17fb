#pragma once
// A GDK key press as the pad key rules see it: the mac event flags of its modifiers and physical key
// (Ctrl = Command, Super = Control) and the key's name in the layout group the event carries, whatever Shift
// or Caps Lock did to the keyval.
#include "pads/PadKeyCommand.hpp"

#include <gdk/gdk.h>

namespace tav {

PadKeyEvent padKeyEventFrom(const GdkEventKey& event);

} // namespace tav
