/*
 * Makes a menu item a passive holder for an interactive child. The constructor removes the hover
 * look, each map restacks the item's own event window, and the button handlers swallow clicks.
 */
#include "controls/ViewMenuItem.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace tav {

ViewMenuItem::ViewMenuItem() {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("menuitem:hover { background: none; box-shadow: none; }");
    get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void ViewMenuItem::on_map() {
    Gtk::MenuItem::on_map();
    GdkWindow* parent = get_window() ? get_window()->gobj() : nullptr;
    if (!parent) return;
    for (GList* child = gdk_window_peek_children(parent); child; child = child->next) {
        auto* window = static_cast<GdkWindow*>(child->data);
        gpointer owner = nullptr;
        gdk_window_get_user_data(window, &owner);
        // The user data names a GDK window's owner, so sibling windows belonging to child widgets
        // are left in place.
        if (owner == gobj() && gdk_window_get_window_type(window) == GDK_WINDOW_CHILD &&
            !gdk_window_has_native(window)) {
            gdk_window_lower(window);
        }
    }
}

// Returning true ends propagation, so the menu shell does not see the click.
bool ViewMenuItem::on_button_press_event(GdkEventButton*) { return true; }
bool ViewMenuItem::on_button_release_event(GdkEventButton*) { return true; }

} // namespace tav
