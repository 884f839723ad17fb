/*
 * Sets up and inspects what X shows around a shaped window. The queries go through GDK's own
 * display connection, while the compositor is a child process whose arrival and departure are
 * noticed by turning the main loop until GDK's screen reports the change.
 */
#include "support/Compositing.hpp"

#include "support/MainLoop.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <csignal>

namespace tav::test {

std::unique_ptr<Gtk::Window> redBackdrop(int width, int height) {
    auto window = std::make_unique<Gtk::Window>();
    window->set_decorated(false);
    window->move(0, 0);
    window->set_default_size(width, height);
    window->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgb(1, 0, 0);
        cr->paint();
        // True ends the drawing here, so the theme's background is not painted over the red.
        return true;
    });
    window->show();
    return window;
}

bool red(const Rgb& p) { return p.r > 200 && p.g < 40 && p.b < 40; }

bool shapeHolds(unsigned long window, int x, int y) {
    Display* display = gdk_x11_get_default_xdisplay();
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    bool inside = false;
    // The rectangles are half-open: one at x 10 with width 5 holds 10 to 14. No rectangles means
    // no point is inside.
    for (int i = 0; i < count && !inside; ++i)
        inside =
            x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y && y < rects[i].y + rects[i].height;
    if (rects) XFree(rects);
    return inside;
}

int depthOf(unsigned long window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(gdk_x11_get_default_xdisplay(), window, &attributes);
    return attributes.depth;
}

int screenDepth() {
    Display* display = gdk_x11_get_default_xdisplay();
    return DefaultDepth(display, DefaultScreen(display));
}

bool Compositor::start() {
    const char* argv[] = {"xcompmgr", nullptr};
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pid_,
                       nullptr))
        return false;
    // On a timeout `pid_` stays set, so the process is still ended later.
    return runUntil([] { return Gdk::Screen::get_default()->is_composited(); }, 20);
}

bool Compositor::stop() {
    end();
    return runUntil([] { return !Gdk::Screen::get_default()->is_composited(); }, 20);
}

void Compositor::end() {
    // Needed because kill with pid 0 would signal this process's whole group; it also makes the
    // destructor harmless after `stop`.
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    g_spawn_close_pid(pid_);
    pid_ = 0;
}

} // namespace tav::test
