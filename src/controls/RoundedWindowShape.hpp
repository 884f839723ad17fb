#pragma once
// The rounded outline of a panel window. With a compositor the window takes an alpha visual and the panel paints
// its rounded fill on a clear background. Without one an alpha channel shows nothing and costs a flash: the toolkit
// gives X the shape only once the window is mapped, so the window manager frames it uncut, a window with an alpha
// visual in a frame of that depth painted black, which then fills the corners until the manager copies the shape
// onto its frame. So without a compositor the window takes the screen's plain visual and is cut to the rounded mask
// with the X Shape extension. The cut follows the window's size and a compositor that starts or stops; the visual
// can change only while the window is not realized, so it follows once the window is hidden.
#include <gtkmm/window.h>

namespace tav {

void keepRoundedShape(Gtk::Window& window, double radius);

// Gives a hidden window the visual for the screen as it is now: the alpha one with a compositor, the plain one
// without. True when the window was realized and had to be unrealized for it.
bool takeVisualForScreen(Gtk::Window& window);

// Whether what the window leaves clear shows as clear: a compositor runs and the window has an alpha visual. Its
// fill is then rounded and translucent; otherwise opaque, and the shape cuts it round.
bool showsClearCorners(Gtk::Window& window);

} // namespace tav
