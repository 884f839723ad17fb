/*
 * Exports a tray icon as an object on the session bus, which a tray host reads for its picture and
 * calls for clicks. The constructor starts two independent chains, one that claims a bus name and
 * one that watches for the tray's watcher. Registration needs both, so each callback checks the
 * other's flag and whichever comes last sends the request. The image is kept as it was given and
 * turned into bytes when the host reads the property. The bus callbacks hold a bare pointer to the
 * item, so the destructor has to undo each of them.
 */
#include "platform/StatusNotifierItem.hpp"

#include "platform/Log.hpp"

#include <unistd.h>

#include <vector>

namespace tav {
namespace {

constexpr const char* itemInterface = "org.kde.StatusNotifierItem";

// GIO checks incoming calls and property reads against this text before onCall or onGetProperty
// run, so both can rely on the names and argument types listed here. A property added here also
// needs a branch in onGetProperty, or it answers with an empty string whatever its declared type.
// Of the signals listed, NewIcon is the one sent: the other properties have constant values.
constexpr const char* introspection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// Parsed on first use and kept for the life of the process, because the returned interface belongs
// to the node and goes with it.
GDBusInterfaceInfo* itemInterfaceInfo() {
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    return node->interfaces[0];
}

// The process id keeps names apart between processes and the counter within one: the first two
// items of process 4242 end in "-4242-1" and "-4242-2".
std::string freshBusName() {
    static unsigned counter = 0;
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// The element type has to be spelled out, as an empty array has no child to take it from. The
// result is a floating reference, which the enclosing tuple or GIO takes over.
GVariant* noPixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

} // namespace

StatusNotifierItem::StatusNotifierItem(Handlers handlers)
    : handlers_(std::move(handlers)),
      busName_(freshBusName()),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {
    // Without queueing, a name that is already taken is reported as lost at once instead of being
    // waited for. The first callback runs before the name is requested, so the object is already
    // exported when others see the name appear.
    ownerId_ = g_bus_own_name(
        G_BUS_TYPE_SESSION, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection* connection, const char*, gpointer self) {
            auto* item = static_cast<StatusNotifierItem*>(self);
            item->connection_ = GRef<GDBusConnection>::retain(connection);
            static const GDBusInterfaceVTable vtable = {
                &StatusNotifierItem::onCall, &StatusNotifierItem::onGetProperty, nullptr, {}};
            GErrorBox error;
            // The id stays 0 when the export fails, which is how the destructor knows there is
            // nothing to unregister.
            item->objectId_ = g_dbus_connection_register_object(connection, objectPath, itemInterfaceInfo(), &vtable,
                                                                item, nullptr, into(error));
            if (!item->objectId_) log::warning(std::string("Status item not exported: ") + error->message);
        },
        [](GDBusConnection*, const char*, gpointer self) {
            auto* item = static_cast<StatusNotifierItem*>(self);
            item->nameOwned_ = true;
            // Covers a watcher that was seen before the name was owned; the opposite order is
            // handled where the watcher appears.
            if (item->watcherPresent_) item->registerWithWatcher();
        },
        [](GDBusConnection*, const char* name, gpointer self) {
            auto* item = static_cast<StatusNotifierItem*>(self);
            log::warning(std::string("Status item lost its bus name ") + name);
            item->nameOwned_ = false;
            item->setRegistered(false);
        },
        this, nullptr);

    // Name watching, not polling: a tray that starts later (or restarts) gets the item again.
    watcherId_ = g_bus_watch_name(
        G_BUS_TYPE_SESSION, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, gpointer self) {
            auto* item = static_cast<StatusNotifierItem*>(self);
            item->watcherPresent_ = true;
            if (item->nameOwned_) item->registerWithWatcher();
        },
        [](GDBusConnection*, const char*, gpointer self) {
            auto* item = static_cast<StatusNotifierItem*>(self);
            item->watcherPresent_ = false;
            item->setRegistered(false);
        },
        this, nullptr);
}

StatusNotifierItem::~StatusNotifierItem() {
    // Comes first because a registration may still be pending. Its callback runs after the item is
    // gone, finds the cancelled error and leaves the pointer alone.
    g_cancellable_cancel(cancellable_.get());
    g_bus_unwatch_name(watcherId_);
    if (objectId_) g_dbus_connection_unregister_object(connection_.get(), objectId_);
    // Releasing the name is what takes the item off the tray.
    g_bus_unown_name(ownerId_);
    // Started but not waited for: it pushes out what is still queued without holding up the
    // destructor.
    if (connection_) g_dbus_connection_flush(connection_.get(), nullptr, nullptr, nullptr);
}

void StatusNotifierItem::registerWithWatcher() {
    if (!connection_) return;
    // Only the bus name is sent, so the object has to sit at the path hosts expect. The call does
    // not launch a missing watcher and gives up after 5000 ms.
    g_dbus_connection_call(
        connection_.get(), watcherName, "/StatusNotifierWatcher", watcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            GErrorBox error;
            const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
            if (reply) {
                static_cast<StatusNotifierItem*>(self)->setRegistered(true);
                return;
            }
            // Cancelling happens only in the destructor, so on that error the item must not be
            // touched, not even to record the failure.
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                log::warning(std::string("Status item not registered with the tray: ") + error->message);
                static_cast<StatusNotifierItem*>(self)->setRegistered(false);
            }
        },
        this);
}

// The handler is told on each call, changed or not: losing the watcher and then the name reports
// false twice. The flag is set first, so isRegistered() already agrees when the handler asks.
void StatusNotifierItem::setRegistered(bool registered) {
    registered_ = registered;
    if (handlers_.registrationChanged) handlers_.registrationChanged(registered);
}

void StatusNotifierItem::setImage(const Glib::RefPtr<Gdk::Pixbuf>& image) {
    image_ = image;
    // The signal carries no pixels; it makes the host read IconPixmap again. An image set before
    // the bus is connected is just kept, and is there when the host first reads it.
    if (connection_) {
        g_dbus_connection_emit_signal(connection_.get(), nullptr, objectPath, itemInterface, "NewIcon", nullptr,
                                      nullptr);
    }
}

GVariant* StatusNotifierItem::iconPixmap() const {
    if (!image_) return noPixmaps();
    const int width = image_->get_width();
    const int height = image_->get_height();
    const int channels = image_->get_n_channels();
    const int stride = image_->get_rowstride();
    const bool alpha = image_->get_has_alpha();
    const guint8* pixels = image_->get_pixels();
    // ARGB32 in network byte order, one pixel after the other.
    std::vector<guint8> argb;
    // The cast comes first so that the product is computed in size_t rather than int. A 22 by 22
    // image takes 22 * 22 * 4 = 1936 bytes.
    argb.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which can exceed width * channels when the pixbuf pads
        // them; the output has no padding.
        const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guint8* p = row + x * channels;
            // Alpha moves from last to first: RGBA 10, 20, 30, 128 becomes 128, 10, 20, 30.
            // Without alpha a pixel has three bytes, so p[3] would belong to the next pixel or lie
            // past the end.
            argb.insert(argb.end(), {alpha ? p[3] : guint8(255), p[0], p[1], p[2]});
        }
    }
    // The bytes are copied into the variant, so the vector can go when the method returns.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    GVariant* one = g_variant_new("(ii@ay)", width, height, bytes);
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &one, 1);
}

void StatusNotifierItem::onCall(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                                GDBusMethodInvocation* invocation, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    // Answer first: the host must not wait while a menu opens.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string name = method;
    const auto& h = item->handlers_;
    // A method whose handler is unset, and Scroll, match no branch: the host has its empty answer
    // and nothing else happens. The click coordinates are not used.
    if (name == "Activate" && h.activate)
        h.activate();
    else if (name == "SecondaryActivate" && h.secondaryActivate)
        h.secondaryActivate();
    else if (name == "ContextMenu" && h.contextMenu)
        h.contextMenu();
}

GVariant* StatusNotifierItem::onGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                            const char* property, GError**, gpointer self) {
    const auto* item = static_cast<const StatusNotifierItem*>(self);
    const std::string name = property;
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return g_variant_new_string("tavloren");
    if (name == "Title") return g_variant_new_string("Tavloren");
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconPixmap") return item->iconPixmap();
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return noPixmaps();
    // The "@" hands the empty pixmap list over as a ready-made value, and the tuple takes its
    // floating reference.
    if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", noPixmaps(), "", "");
    // False tells the host that a plain click should arrive as Activate instead of opening a menu.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    return g_variant_new_string(""); // the icon names: the image travels as pixels
}

} // namespace tav
