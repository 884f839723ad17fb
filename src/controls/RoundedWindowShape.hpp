#pragma once
// The rounded outline of a panel window. With a compositor the panel paints its rounded fill on a clear
// background; without one nothing could show through those clear corners, so the window itself is cut to
// the rounded mask with the X Shape extension. The cut follows the window's size and comes off again when a
// compositor starts (and back on when it stops).
#include <gtkmm/window.h>

namespace tav {

void keepRoundedShape(Gtk::Window& window, double radius);

} // namespace tav
