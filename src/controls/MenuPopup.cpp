/*
 * Shows a GTK menu at a chosen point, styled dark or light, and keeps it alive until it has
 * closed. popUp puts the menu, its closed callback and its signal connections into one shared
 * Showing. It then opens the menu on the window of the current input event, or on a tiny window of
 * its own when there is none. Closing, whether by the user, by code or because showing failed,
 * ends in finish, which runs the callback once and leaves the release to an idle handler.
 */
#include "controls/MenuPopup.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include <cmath>

namespace tav {

namespace {

using EventHolder = GBox<GdkEvent, gdk_event_free>;

// Counts menus from popUp until the idle handler in finish releases them, so a closed menu still
// counts for a moment.
int live = 0;

// Held by the menu's signal handlers while it holds the menu, a cycle that keeps both alive after
// popUp returns. Disconnecting the handlers in finish breaks it.
struct Showing {
    std::shared_ptr<Gtk::Menu> menu;
    std::unique_ptr<Gtk::Window> anchor;
    std::function<void()> closed;
    sigc::connection deactivate;
    sigc::connection hide;
    bool done = false;
};

GdkDevice* pointerDevice() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return nullptr;
    return gdk_seat_get_pointer(gdk_display_get_default_seat(display));
}

// Runs the closed steps once, then lets the menu and its items go on the next idle, after the chosen
// item's activate handlers.
void finish(const std::shared_ptr<Showing>& showing) {
    if (showing->done) return;
    // Set before anything else runs, because one closing can bring both deactivate and hide, and
    // the callback may itself cause another.
    showing->done = true;
    showing->deactivate.disconnect();
    showing->hide.disconnect();
    if (showing->anchor) showing->anchor->hide();
    auto closed = std::move(showing->closed);
    if (closed) closed();
    Glib::signal_idle().connect_once([showing] {
        showing->menu.reset();
        showing->anchor.reset();
        --live;
    });
}

constexpr const char* kDarkClass = "tav-menu-dark";
constexpr const char* kLightClass = "tav-menu-light";

// The two looks stand above the desktop theme's menu colours; hover keeps the theme's selection colours.
constexpr const char* kLookCss = R"(
menu.tav-menu-dark { background-color: rgb(40, 40, 40); color: white; }
menu.tav-menu-dark menuitem { color: white; }
menu.tav-menu-dark menuitem accelerator { color: rgba(255, 255, 255, 0.55); }
menu.tav-menu-dark menuitem:disabled { color: rgba(255, 255, 255, 0.35); }
menu.tav-menu-dark separator { background-color: rgba(255, 255, 255, 0.15); }
menu.tav-menu-light { background-color: rgb(236, 236, 236); color: black; }
menu.tav-menu-light menuitem { color: black; }
menu.tav-menu-light menuitem accelerator { color: rgba(0, 0, 0, 0.55); }
menu.tav-menu-light menuitem:disabled { color: rgba(0, 0, 0, 0.35); }
menu.tav-menu-light separator { background-color: rgba(0, 0, 0, 0.12); }
menu.tav-menu-dark menuitem:hover, menu.tav-menu-light menuitem:hover { color: @theme_selected_fg_color; }
)";

// The provider is added once for the screen. Without a default screen the flag stays false, so a
// later call tries again.
void installLookCss() {
    static bool installed = false;
    auto screen = Gdk::Screen::get_default();
    if (installed || !screen) return;
    auto css = Gtk::CssProvider::create();
    css->load_from_data(kLookCss);
    Gtk::StyleContext::add_provider_for_screen(screen, css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    installed = true;
}

Point pointerPosition(GdkDevice* pointer) {
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    return {double(x), double(y)};
}

} // namespace

int MenuPopup::liveCount() { return live; }

void MenuPopup::applyLook(Gtk::Menu& menu, bool dark) {
    installLookCss();
    auto style = menu.get_style_context();
    // The opposite class goes first, so a menu shown again after a theme change does not carry
    // both looks.
    style->remove_class(dark ? kLightClass : kDarkClass);
    style->add_class(dark ? kDarkClass : kLightClass);
    for (Gtk::Widget* child : menu.get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child))
            if (Gtk::Menu* submenu = item->get_submenu()) applyLook(*submenu, dark);
}

bool MenuPopup::popUp(std::shared_ptr<Gtk::Menu> menu, MenuPlacement placement, std::function<void()> closed) {
    auto showing = std::make_shared<Showing>();
    showing->menu = std::move(menu);
    showing->closed = std::move(closed);
    // Balanced by the idle handler in finish, which the failure path below reaches as well.
    ++live;
    Gtk::Menu& m = *showing->menu;
    applyLook(m, isDarkTheme());
    // Both handlers are connected before the menu is shown, so a menu that closes at once is still
    // finished.
    showing->deactivate = m.signal_deactivate().connect([showing] { finish(showing); });
    // A popdown() in code hides the menu without deactivating it.
    showing->hide = m.signal_hide().connect([showing] { finish(showing); });

    EventHolder current(gtk_get_current_event());
    if (current && current->type != GDK_BUTTON_PRESS && current->type != GDK_BUTTON_RELEASE &&
        current->type != GDK_KEY_PRESS && current->type != GDK_KEY_RELEASE)
        current.reset();
    GdkEvent* trigger = current.get();
    GdkDevice* pointer = pointerDevice();
    const Point place = placement.topLeft(pointerPosition(pointer));
    const int x = int(std::lround(place.x)), y = int(std::lround(place.y));
    GdkWindow* eventWindow = trigger ? gdk_event_get_window(trigger) : nullptr;
    if (eventWindow) {
        // Anchored on the triggering event's window, as GTK does for a menu at the pointer, but at our point.
        int originX = 0, originY = 0;
        gdk_window_get_root_coords(eventWindow, 0, 0, &originX, &originY);
        // The rectangle is relative to the event's window: a point at (500, 302) with the window's
        // origin at (480, 250) gives (20, 52). North-west on both sides puts the menu's top-left
        // corner on it.
        const GdkRectangle rect{x - originX, y - originY, 1, 1};
        gtk_menu_popup_at_rect(m.gobj(), eventWindow, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    } else {
        // Timers and D-Bus calls bring no event: GTK would log and show nothing. A 1x1 window at the point
        // stands in, with a made-up press for the grab.
        showing->anchor = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
        showing->anchor->set_default_size(1, 1);
        showing->anchor->set_size_request(1, 1);
        showing->anchor->set_app_paintable(true);
        showing->anchor->move(x, y);
        showing->anchor->show();
        const EventHolder held(gdk_event_new(GDK_BUTTON_PRESS));
        GdkEvent* made = held.get();
        // Freeing the event drops a reference on its window, so it needs one of its own beside the
        // anchor's.
        made->button.window = GDK_WINDOW(g_object_ref(showing->anchor->get_window()->gobj()));
        made->button.time = GDK_CURRENT_TIME;
        made->button.button = GDK_BUTTON_PRIMARY;
        made->button.x_root = x;
        made->button.y_root = y;
        if (pointer) gdk_event_set_device(made, pointer);
        m.popup_at_widget(showing->anchor.get(), Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST, made);
    }
    if (!m.get_visible()) {
        // A refused grab, for example, can leave the menu hidden. The callback has then run by the
        // time false is returned, and if the hide handler came first, this finish does nothing.
        log::warning("Menu could not be shown");
        finish(showing);
        return false;
    }
    return true;
}

} // namespace tav
