#include "platform/DesktopStatusItem.hpp"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace tav {
namespace {

GdkDevice* pointerDevice() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_seat_get_pointer(gdk_display_get_default_seat(display)) : nullptr;
}

} // namespace

DesktopStatusItem::DesktopStatusItem() {
    // A tray host calls only after the release and sends no modifiers: they are read from the pointer now.
    item_ = std::make_unique<StatusNotifierItem>(StatusNotifierItem::Handlers{
        .activate = [this] { report(StatusItemEvent::Kind::leftUp, pointerState(), true); },
        .secondaryActivate = [this] { report(StatusItemEvent::Kind::menu, pointerState(), true); },
        .contextMenu = [this] { report(StatusItemEvent::Kind::rightUp, pointerState(), true); },
        .registrationChanged = [this](bool registered) { useStatusNotifier(registered); },
    });
}

DesktopStatusItem::~DesktopStatusItem() {
    menuHidden_.disconnect();
    item_.reset();
    embedded_.reset();
}

void DesktopStatusItem::setEventHandler(EventHandler handler) { handler_ = std::move(handler); }

void DesktopStatusItem::setImage(const Glib::RefPtr<Gdk::Pixbuf>& image) {
    image_ = image;
    item_->setImage(image);
    if (embedded_) embedded_->setImage(image);
}

void DesktopStatusItem::useStatusNotifier(bool registered) {
    if (registered) {
        backend_ = Backend::statusNotifier;
        embedded_.reset();
        return;
    }
    backend_ = Backend::embedded;
    if (!embedded_) {
        embedded_ =
            std::make_unique<EmbeddedStatusIcon>([this](const StatusItemEvent& e) { report(e.kind, e.state, false); });
        if (image_) embedded_->setImage(image_);
    }
}

void DesktopStatusItem::report(StatusItemEvent::Kind kind, unsigned state, bool outsideClick) {
    if (handler_) handler_({.kind = kind, .state = state, .outsideClick = outsideClick});
}

unsigned DesktopStatusItem::pointerState() const {
    GdkDevice* pointer = pointerDevice();
    if (!pointer) return 0;
    GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
    GdkModifierType mask = GdkModifierType(0);
    gdk_window_get_device_position(root, pointer, nullptr, nullptr, &mask);
    return mask;
}

void DesktopStatusItem::popUpMenu(Gtk::Menu& menu) {
    // A D-Bus call carries no event to pop a menu from: a 1x1 window under the pointer stands in for the icon.
    int x = 0, y = 0;
    if (GdkDevice* pointer = pointerDevice()) gdk_device_get_position(pointer, nullptr, &x, &y);
    if (!anchor_) {
        anchor_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
        anchor_->set_default_size(1, 1);
        anchor_->set_size_request(1, 1);
        anchor_->set_app_paintable(true);
    }
    anchor_->move(x, y);
    anchor_->show();
    menuHidden_.disconnect();
    menuHidden_ = menu.signal_hide().connect([this] {
        if (anchor_) anchor_->hide();
    });
    // GTK takes the grab's device and time from a trigger event; a host's call brings none, so one is made up.
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) {
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        trigger->button.window = GDK_WINDOW(g_object_ref(anchor_->get_window()->gobj()));
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = GDK_BUTTON_PRIMARY;
        trigger->button.x_root = x;
        trigger->button.y_root = y;
        gdk_event_set_device(trigger, pointerDevice());
    }
    menu.popup_at_widget(anchor_.get(), Gdk::GRAVITY_NORTH_WEST, Gdk::GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
}

} // namespace tav
