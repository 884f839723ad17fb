#include "controls/RoundedWindowShape.hpp"

#include "controls/ImageOperations.hpp"
#include "platform/GOwned.hpp"

#include <sigc++/adaptors/track_obj.h>

namespace tav {

namespace {

void applyShape(Gtk::Window& window, double radius) {
    if (!window.get_realized()) return;
    if (window.get_screen()->is_composited()) {
        gtk_widget_shape_combine_region(GTK_WIDGET(window.gobj()), nullptr);
        return;
    }
    const GBox<cairo_region_t, cairo_region_destroy> region(
        roundedMaskRegion(radius, window.get_allocated_width(), window.get_allocated_height()));
    gtk_widget_shape_combine_region(GTK_WIDGET(window.gobj()), region.get());
}

} // namespace

void keepRoundedShape(Gtk::Window& window, double radius) {
    Gtk::Window* w = &window;
    window.signal_realize().connect([w, radius] { applyShape(*w, radius); });
    window.signal_size_allocate().connect([w, radius](Gtk::Allocation&) { applyShape(*w, radius); });
    // The screen outlives the window: the connection goes with the window.
    window.get_screen()->signal_composited_changed().connect(
        sigc::track_obj([w, radius] { applyShape(*w, radius); }, window));
    applyShape(window, radius);
}

} // namespace tav
