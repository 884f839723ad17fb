/*
 * Reduces the stream of property events to one callback per real change of value. start() reads
 * the property before it listens, so the first event is compared with a known value; after that
 * each matching event reads again and updates current_ before the callback runs. The listener
 * captures this, so the destructor goes through stop() to take it off the connection.
 */
#include "platform/CurrentDesktopWatcher.hpp"

#include "platform/X11EventConnection.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tav {

CurrentDesktopWatcher::CurrentDesktopWatcher(X11EventConnection& connection) : connection_(connection) {
    if (connection_.isOpen()) atom_ = XInternAtom(connection_.display(), "_NET_CURRENT_DESKTOP", False);
}

CurrentDesktopWatcher::~CurrentDesktopWatcher() { stop(); }

void CurrentDesktopWatcher::start(std::function<void()> changed) {
    // Stored ahead of the early return, so a second start() swaps the callback while the one
    // listener stays.
    changed_ = std::move(changed);
    if (listener_ || !connection_.isOpen()) return;
    current_ = readCurrentDesktop();
    listener_ = connection_.addListener([this](const XEvent& event) {
        if (event.type != PropertyNotify || event.xproperty.window != connection_.rootWindow() ||
            event.xproperty.atom != atom_)
            return;
        const auto now = readCurrentDesktop();
        if (now == current_) return;
        current_ = now;
        if (changed_) changed_();
    });
}

void CurrentDesktopWatcher::stop() {
    if (listener_) connection_.removeListener(listener_);
    listener_ = 0;
}

// Stays empty when the read fails or the property is absent or of another type or size.
std::optional<long> CurrentDesktopWatcher::readCurrentDesktop() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> desktop;
    if (XGetWindowProperty(connection_.display(), connection_.rootWindow(), atom_, 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        desktop = reinterpret_cast<long*>(data)[0]; // format 32 arrives as longs
    if (data) XFree(data);
    return desktop;
}

} // namespace tav
