#pragma once
// What the small borderless panels (settings, user agent, shortcut, info text) share: the same window kind,
// a place given in screen points, and a present the window manager does not refuse.
#include "platform/Geometry.hpp"

#include <gtkmm/window.h>

#include <string>

namespace tav {

// Borderless, above other windows, out of the task bar and pager, painted by the panel itself on a
// translucent visual where the screen has one, and rounded with that corner radius.
void setUpPanelWindow(Gtk::Window& window, const std::string& title, double cornerRadius);

// Sizes and moves the window to a frame in screen points (y up).
void placePanelWindow(Gtk::Window& window, const Rect& frame);

// Focus-stealing prevention refuses a window presented without a real time.
void presentWithUserTime(Gtk::Window& window);

} // namespace tav
