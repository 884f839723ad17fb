/*
 * Sets up an undecorated window with an alpha-capable visual under a compositor, and wipes each
 * frame to transparent before the children draw.
 */
#include "ui/PopupWindow.hpp"

namespace tav {

PopupWindow::PopupWindow() {
    set_decorated(false);
    set_keep_above(true);
    set_accept_focus(true);
    set_app_paintable(true);
    if (auto screen = get_screen(); screen && screen->is_composited()) {
        if (auto visual = screen->get_rgba_visual()) gtk_widget_set_visual(GTK_WIDGET(gobj()), visual->gobj());
    }
}

bool PopupWindow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->save();
    // The source operator replaces pixels; blending a fully transparent colour over them would
    // change nothing.
    cr->set_operator(Cairo::OPERATOR_SOURCE);
    cr->set_source_rgba(0, 0, 0, 0);
    cr->paint();
    cr->restore();
    return Gtk::Window::on_draw(cr);
}

} // namespace tav
