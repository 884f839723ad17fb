/*
 * Gives the panels one window kind and one life cycle: present() places, shows and activates the
 * window, and fadeOut() or orderOut() puts it away. presented_ ties these together, since
 * callWhenLeft() reports a lost focus only while it is set. Frames arrive in screen points and are
 * turned into whole GDK pixels by PanelPlace before they reach present().
 */
#include "ui/panels/PanelWindow.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/PanelBackground.hpp"
#include "controls/RoundedWindowShape.hpp"
#include "controls/ThemeHelper.hpp"
#include "controls/WindowFades.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>

namespace tav {

PanelPlace PanelPlace::sizedTo(const Rect& frame) {
    const Rect gdk = ScreenSpace::shared().toGdk(frame);
    return {int(std::lround(gdk.x)), int(std::lround(gdk.y)), int(std::lround(gdk.width)),
            int(std::lround(gdk.height))};
}

PanelPlace PanelPlace::cornerOf(const Rect& frame) {
    const Rect gdk = ScreenSpace::shared().toGdk(frame);
    // Width and height stay 0, which present() takes as a sign to leave the size alone.
    return {int(std::lround(gdk.x)), int(std::lround(gdk.y))};
}

PanelWindow::PanelWindow(const std::string& title, double cornerRadius, PanelFill fill)
    : Gtk::Window(Gtk::WINDOW_TOPLEVEL),
      cornerRadius_(cornerRadius),
      fill_(fill) {
    set_decorated(false);
    set_resizable(false);
    set_keep_above(true);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_title(title);
    // GTK then leaves the window background to on_draw().
    set_app_paintable(true);
    keepRoundedShape(*this, cornerRadius);
}

PanelWindow::~PanelWindow() = default;

void PanelWindow::callWhenLeft(std::function<void()> left) {
    property_is_active().signal_changed().connect([this, left] {
        // Putting the panel away also costs it the focus; by then presented_ is false, so that
        // loss isn't reported.
        if (!is_active() && presented()) left();
    });
    signal_delete_event().connect([left](GdkEventAny*) {
        left();
        // Returning true keeps GTK's default handler from destroying the window, which is needed
        // for the next present.
        return true;
    });
}

void PanelWindow::present(const PanelPlace& place, Gtk::Widget* focus) {
    // Comes first, as a fade still running would go on to hide the window that is being shown.
    cancelFadeOut(gobj());
    if (place.width > 0 && place.height > 0) {
        // A window that isn't resizable takes its size from its request, so resize() alone would
        // not hold it at this size.
        set_size_request(place.width, place.height);
        resize(place.width, place.height);
    }
    move(place.x, place.y);
    set_opacity(1.0);
    show();
    if (focus) focus->grab_focus();
    // Focus-stealing prevention refuses a window presented without a real time.
    guint32 time = gtk_get_current_event_time();
    // Outside an event the time is GDK_CURRENT_TIME, which is 0. The X server is asked instead,
    // which needs the GDK window that show() has created and works only on X11.
    if (time == GDK_CURRENT_TIME && get_window() && GDK_IS_X11_WINDOW(get_window()->gobj()))
        time = gdk_x11_get_server_time(get_window()->gobj());
    gtk_window_present_with_time(gobj(), time);
    presented_ = true;
}

void PanelWindow::fadeOut(std::function<void()> done) {
    // Cleared before the fade starts, so losing the focus during it doesn't call the handler
    // again.
    presented_ = false;
    ::tav::fadeOut(gobj(), std::move(done));
}

void PanelWindow::orderOut() {
    presented_ = false;
    cancelFadeOut(gobj());
    set_opacity(1);
    hide();
}

bool PanelWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double width = get_allocated_width(), height = get_allocated_height();
    switch (fill_) {
    case PanelFill::translucent:
        paintPanelBackground(cr, width, height, cornerRadius_, showsClearCorners(*this), isDarkTheme());
        break;
    case PanelFill::rounded:
        paintRoundedPanel(cr, width, height, cornerRadius_, isDarkTheme());
        break;
    case PanelFill::masked:
        paintRoundedMaskedPanel(cr, {0, 0, width, height}, cornerRadius_, isDarkTheme());
        break;
    }
    // The base class draws the child widgets, so it has to come after the background.
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
