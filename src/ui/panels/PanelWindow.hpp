#pragma once
// The panels: small borderless windows that open above the pads for one task and go away once they lose the
// focus. This folder holds the shortcut recorder, the user-agent field, the help texts, the favourite editor
// and the permission prompt (the workspace settings panel lives in ui/settings). Each panel is a window,
// a content view, a view interface its controller drives (tests give a fake) and the controller with the
// panel's decisions; every panel window is a PanelWindow, which sets the window kind up, paints the rounded
// fill, keeps the rounded shape, presents with a real time and fades out before it is hidden.
#include "platform/Geometry.hpp"

#include <gtkmm/window.h>

#include <functional>
#include <string>

namespace tav {

// How a panel fills its background in the theme's shade.
enum class PanelFill {
    // Rounded at 85 % where a compositor runs; opaque and square where none does, as the shape cuts it.
    translucent,
    // Rounded at 92 % on any screen.
    rounded,
    // The stretched rounded mask at 92 %.
    masked,
};

// Where a panel goes, in GDK pixels. Without a width and height it keeps its own size.
struct PanelPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;

    // The frame in screen points (y up), sized to it.
    static PanelPlace sizedTo(const Rect& frame);
    // The frame's corner in screen points (y up), the panel keeping its own size.
    static PanelPlace cornerOf(const Rect& frame);
};

class PanelWindow : public Gtk::Window {
  public:
    // Borderless, above other windows, out of the task bar and pager, painted by the panel itself and rounded
    // with that corner radius.
    PanelWindow(const std::string& title, double cornerRadius, PanelFill fill);
    ~PanelWindow() override;

    // From a present until the fade-out or orderOut that follows it.
    bool presented() const { return presented_; }

    // Stops a running fade-out, places the window at full opacity, shows it, gives `focus` the keyboard focus
    // and makes the window active and in front.
    void present(const PanelPlace& place, Gtk::Widget* focus = nullptr);
    // Out over the shared fade, then hidden with its opacity back at 1; `done` runs once it is hidden.
    void fadeOut(std::function<void()> done);
    // Hidden at once, a running fade-out stopped.
    void orderOut();

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    // `left` runs when the presented panel loses the focus, and when the window manager closes it: the window
    // is made once and kept, so that close counts as leaving it.
    void callWhenLeft(std::function<void()> left);

  private:
    double cornerRadius_;
    PanelFill fill_;
    bool presented_ = false;
};

} // namespace tav
