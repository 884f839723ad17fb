#pragma once
// Real pointer input aimed at a GTK widget as the X server shows it. GTK calls a window mapped as soon as it asks
// for it; the window manager maps and places it later, and a click sent before then lands on what lay beneath.
namespace Gtk {
class Widget;
}

namespace tav::test {

class XTestDriver;

// How long a window manager may take on a loaded machine to map and place a window.
inline constexpr double kWindowManagerTime = 30;

// Whether the X server shows the widget's top-level window now.
bool shownOnScreen(Gtk::Widget& widget);
// Moves the pointer to the point of the widget at these fractions of its size, again until the server has the
// pointer over the widget's top-level window there; whether that came about in time.
bool pointerOnto(XTestDriver& input, Gtk::Widget& widget, double fx = 0.5, double fy = 0.5,
                 double seconds = kWindowManagerTime);

} // namespace tav::test
