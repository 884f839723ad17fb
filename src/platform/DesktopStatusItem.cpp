/*
 * Offers one status item over two backends and turns the input of both into the same kind of
 * event. The notifier item reports whether it is registered, and useStatusNotifier() then drops or
 * creates the embedded icon. image_ is kept so that an icon created later starts with the current
 * picture. Clicks from the notifier item carry modifiers read at that moment and outsideClick
 * true; those from the icon carry their own state and false.
 */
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
    // The item goes first: should it report a lost registration while it goes, the icon made in
    // answer is removed by the next line.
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
    // A repeated report of no registration keeps the icon already there.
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

} // namespace tav
