#pragma once
// Waiting for what a screen read looks at: a widget of this process drawn anew and taken by the X server.
#include <gtk/gtk.h>

namespace tav::test {

// Asks `widget` to draw itself and turns the main loop until it has and the X server holds the result, so a
// read of the screen afterwards sees this drawing (a window mapped meanwhile included). False when no drawing
// came within the time: the widget is not shown.
bool waitForDrawing(GtkWidget* widget, double timeoutSeconds = 10);

} // namespace tav::test
