/*
 * Reads, writes and corrects window frames in screen space, converting to and from GDK coordinates
 * only around the GTK calls. keepWindowOnScreen chains the rest: read the frame, find its screen,
 * compute a correction, and write only if there is one.
 */
#include "controls/WindowGeometry.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace tav {

std::optional<Rect> keptOnScreen(const Rect& frame, const Rect& screen, double marginX, double marginY) {
    Rect result = frame;
    if (result.maxX() > screen.maxX() - marginX) result.x -= result.maxX() - (screen.maxX() - marginX);
    // Checked after the far edge, so this margin wins when both cannot hold. On a screen from 0 to
    // 100 with margin 10, a frame at 50 of width 100 first moves to -10, then to 10.
    if (result.x < screen.x + marginX) result.x = screen.x + marginX;
    if (result.maxY() > screen.maxY() - marginY) result.y -= result.maxY() - (screen.maxY() - marginY);
    if (result.y < screen.y + marginY) result.y = screen.y + marginY;
    if (result == frame) return std::nullopt;
    return result;
}

Rect windowFrame(GtkWindow* window, const ScreenSpace& space) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    int w = 0, h = 0;
    gtk_window_get_size(window, &w, &h);
    int x = 0, y = 0;
    if (gdkWindow && gtk_widget_get_mapped(GTK_WIDGET(window))) {
        // The window manager's view; gtk_window_get_position lags behind ConfigureNotify during moves.
        GdkRectangle extents;
        gdk_window_get_frame_extents(gdkWindow, &extents);
        x = extents.x;
        y = extents.y;
        w = extents.width;
        h = extents.height;
    } else {
        // An unmapped window has no frame on screen yet, so GTK's own position and size stand in.
        gtk_window_get_position(window, &x, &y);
    }
    return space.fromGdk(Rect{double(x), double(y), double(w), double(h)});
}

void setWindowFrame(GtkWindow* window, const Rect& frame, const ScreenSpace& space) {
    const Rect g = space.toGdk(frame);
    gtk_window_move(window, int(std::lround(g.x)), int(std::lround(g.y)));
    // gtk_window_resize accepts only positive sizes, so a frame that rounds to 0 becomes 1.
    const int w = std::max(1, int(std::lround(g.width)));
    const int h = std::max(1, int(std::lround(g.height)));
    int cw = 0, ch = 0;
    gtk_window_get_size(window, &cw, &ch);
    if (cw != w || ch != h) gtk_window_resize(window, w, h);
}

void keepWindowOnScreen(GtkWindow* window, double marginX, double marginY, const ScreenSpace& space) {
    const Rect frame = windowFrame(window, space);
    const auto screen = space.screenForFrame(frame);
    if (!screen) return;
    if (auto moved = keptOnScreen(frame, screen->frame, marginX, marginY)) setWindowFrame(window, *moved, space);
}

} // namespace tav
