/*
 * Calls one stored callback for raw button presses, releases and motion on the shared X
 * connection. Installing registers a listener and removing undoes it.
 */
#include "platform/X11MissionControlSource.hpp"

#include "platform/X11EventConnection.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tav {

void X11MissionControlSource::installInputMonitor(std::function<void()> input) {
    input_ = std::move(input);
    // With a listener in place, a new install only swaps the callback, so each retain keeps one
    // matching release. On a closed connection the callback is stored, but nothing calls it.
    if (listener_ || !connection_.isOpen()) return;
    connection_.retainRawButtons();
    connection_.retainRawMotion();
    listener_ = connection_.addListener([this](const XEvent& event) {
        const XGenericEventCookie& cookie = event.xcookie;
        if (event.type != GenericEvent || cookie.extension != connection_.xinputOpcode()) return;
        if (cookie.evtype != XI_RawButtonPress && cookie.evtype != XI_RawButtonRelease && cookie.evtype != XI_RawMotion)
            return;
        // The handler may remove this monitor.
        auto input = input_;
        if (input) input();
    });
}

void X11MissionControlSource::removeInputMonitor() {
    input_ = nullptr;
    if (!listener_) return;
    connection_.removeListener(listener_);
    listener_ = 0;
    connection_.releaseRawButtons();
    connection_.releaseRawMotion();
}

} // namespace tav
