/*
 * Reads and sets the position of the toplevel around a widget, looking that toplevel up again on
 * each call.
 */
#include "controls/DragTarget.hpp"

#include <gtkmm/window.h>

#include <cmath>

namespace tav {

Point ToplevelDragTarget::origin() const {
    auto* top = dynamic_cast<Gtk::Window*>(inside_.get_toplevel());
    auto window = top ? top->get_window() : Glib::RefPtr<Gdk::Window>();
    if (!window) return {};
    int x = 0, y = 0;
    window->get_root_origin(x, y);
    return {double(x), double(y)};
}

// Rounds to whole pixels: 10.6 becomes 11, where a plain cast gives 10.
void ToplevelDragTarget::moveTo(Point origin) {
    if (auto* top = dynamic_cast<Gtk::Window*>(inside_.get_toplevel()))
        top->move(int(std::round(origin.x)), int(std::round(origin.y)));
}

} // namespace tav
