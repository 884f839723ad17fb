#pragma once
// What the screen shows of a shaped window with and without a compositor: a red window under it for cut corners
// to show, the X shape and depth the window has, and a compositor of the test's own.
#include "support/Screenshot.hpp"

#include <glib.h>
#include <gtkmm/window.h>

#include <memory>

namespace tav::test {

// A solid red undecorated window at the screen's top-left corner, shown. One exactly as large as the screen counts
// as a full-screen window to the program.
std::unique_ptr<Gtk::Window> redBackdrop(int width, int height);
bool red(const Rgb& pixel);

// Whether the X window's bounding shape holds the point (window coordinates).
bool shapeHolds(unsigned long window, int x, int y);
// The depth X gives the window: 32 with an alpha channel.
int depthOf(unsigned long window);
int screenDepth();

// xcompmgr, ended with the object.
class Compositor {
  public:
    Compositor() = default;
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;
    ~Compositor() { end(); }

    // True once this process's screen reports itself composited, or no longer.
    bool start();
    bool stop();

  private:
    void end();
    GPid pid_ = 0;
};

} // namespace tav::test
