/*
 * Matches a window's visual and its shape to the screen. takeVisualForScreen picks the visual
 * while the window is hidden, and applyShape then cuts the outline or removes the cut. The visual
 * goes first, because showsClearCorners reads it to decide whether a cut is needed.
 * keepRoundedShape does both once and again on the signals that can change the answer.
 */
#include "controls/RoundedWindowShape.hpp"

#include "controls/ImageOperations.hpp"
#include "platform/GOwned.hpp"

#include <sigc++/adaptors/track_obj.h>

namespace tav {

namespace {

void applyShape(Gtk::Window& window, double radius) {
    // The shape needs a window to act on; the realize handler comes back here.
    if (!window.get_realized()) return;
    if (showsClearCorners(window)) {
        // A null region removes a cut made earlier.
        gtk_widget_shape_combine_region(GTK_WIDGET(window.gobj()), nullptr);
        return;
    }
    const GBox<cairo_region_t, cairo_region_destroy> region(
        roundedMaskRegion(radius, window.get_allocated_width(), window.get_allocated_height()));
    gtk_widget_shape_combine_region(GTK_WIDGET(window.gobj()), region.get());
}

} // namespace

// A shown window keeps its visual: it changes only with the window made anew, which the next show does.
bool takeVisualForScreen(Gtk::Window& window) {
    if (window.get_visible()) return false;
    const auto screen = window.get_screen();
    auto wanted = screen->is_composited() ? screen->get_rgba_visual() : screen->get_system_visual();
    // A screen may offer no alpha visual.
    if (!wanted) wanted = screen->get_system_visual();
    if (window.get_visual() == wanted) return false;
    const bool realized = window.get_realized();
    // GTK uses the visual when it creates the window, so an existing one has to go first.
    if (realized) gtk_widget_unrealize(GTK_WIDGET(window.gobj()));
    gtk_widget_set_visual(GTK_WIDGET(window.gobj()), wanted->gobj());
    return realized;
}

void keepRoundedShape(Gtk::Window& window, double radius) {
    Gtk::Window* w = &window;
    takeVisualForScreen(window);
    window.signal_realize().connect([w, radius] { applyShape(*w, radius); });
    window.signal_size_allocate().connect([w, radius](Gtk::Allocation&) { applyShape(*w, radius); });
    // Catches up with a compositor change that came while the window was shown.
    window.signal_hide().connect([w] { takeVisualForScreen(*w); });
    // The screen outlives the window: the connection goes with the window.
    window.get_screen()->signal_composited_changed().connect(sigc::track_obj(
        [w, radius] {
            // Does nothing while the window is shown. If a compositor starts then, the plain
            // visual stays, and applyShape keeps the cut.
            takeVisualForScreen(*w);
            applyShape(*w, radius);
            w->queue_draw();
        },
        window));
    applyShape(window, radius);
}

bool showsClearCorners(Gtk::Window& window) {
    const auto screen = window.get_screen();
    return screen->is_composited() && window.get_visual() == screen->get_rgba_visual();
}

} // namespace tav
