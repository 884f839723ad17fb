#include "controls/MenuPopup.hpp"

#include "platform/Log.hpp"

#include <glibmm/main.h>
#include <gtkmm/window.h>

namespace tav {

namespace {

int live = 0;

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

} // namespace

int MenuPopup::liveCount() { return live; }

bool MenuPopup::popUpAtPointer(std::shared_ptr<Gtk::Menu> menu, std::function<void()> closed) {
    auto showing = std::make_shared<Showing>();
    showing->menu = std::move(menu);
    showing->closed = std::move(closed);
    ++live;
    Gtk::Menu& m = *showing->menu;
    showing->deactivate = m.signal_deactivate().connect([showing] { finish(showing); });
    // A popdown() in code hides the menu without deactivating it.
    showing->hide = m.signal_hide().connect([showing] { finish(showing); });

    GdkEvent* trigger = gtk_get_current_event();
    if (trigger && trigger->type != GDK_BUTTON_PRESS && trigger->type != GDK_BUTTON_RELEASE &&
        trigger->type != GDK_KEY_PRESS && trigger->type != GDK_KEY_RELEASE) {
        gdk_event_free(trigger);
        trigger = nullptr;
    }
    if (trigger) {
        m.popup_at_pointer(trigger);
        gdk_event_free(trigger);
    } else {
        // Timers and D-Bus calls bring no event: GTK would log and show nothing. A 1x1 window under the
        // pointer stands in, with a made-up press for the grab.
        int x = 0, y = 0;
        GdkDevice* pointer = pointerDevice();
        if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
        showing->anchor = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
        showing->anchor->set_default_size(1, 1);
        showing->anchor->set_size_request(1, 1);
        showing->anchor->set_app_paintable(true);
        showing->anchor->move(x, y);
        showing->anchor->show();
        GdkEvent* made = gdk_event_new(GDK_BUTTON_PRESS);
        made->button.window = GDK_WINDOW(g_object_ref(showing->anchor->get_window()->gobj()));
        made->button.time = GDK_CURRENT_TIME;
        made->button.button = GDK_BUTTON_PRIMARY;
        made->button.x_root = x;
        made->button.y_root = y;
        if (pointer) gdk_event_set_device(made, pointer);
        m.popup_at_widget(showing->anchor.get(), Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST, made);
        gdk_event_free(made);
    }
    if (!m.get_visible()) {
        log::warning("Menu could not be shown");
        finish(showing);
        return false;
    }
    return true;
}

} // namespace tav
