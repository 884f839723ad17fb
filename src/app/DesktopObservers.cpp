/*
 * Links each desktop watcher to the DesktopFollowing call that answers it. The callbacks hold a
 * plain pointer to this object, and the object they call must outlive it.
 */
#include "app/DesktopObservers.hpp"

#include "app/DesktopFollowing.hpp"
#include "controls/ThemeHelper.hpp"

#include <gdk/gdk.h>

namespace tav {

DesktopObservers::DesktopObservers(DesktopFollowing& following, X11EventConnection& connection,
                                   std::optional<std::string> systemBusAddress)
    : following_(following),
      desktop_(connection),
      sleep_(std::move(systemBusAddress)) {}

DesktopObservers::~DesktopObservers() {
    // The default screen outlives this object, and a handler left connected would call into freed
    // memory at the next monitor change.
    if (monitorsChanged_) g_signal_handler_disconnect(gdk_screen_get_default(), monitorsChanged_);
}

void DesktopObservers::add() {
    theme_.start([this](std::optional<std::uint32_t> portalColorScheme) {
        // The portal says what it changed to: asking it again would wait on the bus.
        if (portalColorScheme) ThemeHelper::shared().portalColorSchemeChanged(*portalColorScheme);
        // Must follow the hand-over of the portal's value, because themeChanged reads the theme
        // again.
        following_.themeChanged();
    });
    following_.missionControlObserver().setup();
    desktop_.start([this] { following_.workspaceChanged(); });
    sleep_.start([this] { following_.onSystemWake(); });
    // Without a default screen nothing is connected; a kept handler id stops a second add() from
    // connecting twice, which would handle each monitor change twice.
    if (GdkScreen* screen = gdk_screen_get_default(); screen && !monitorsChanged_) {
        monitorsChanged_ = g_signal_connect(screen, "monitors-changed", G_CALLBACK(+[](GdkScreen*, gpointer self) {
                                                static_cast<DesktopObservers*>(self)->following_.screensChanged();
                                            }),
                                            this);
    }
}

void DesktopObservers::remove() {
    theme_.stop();
    desktop_.stop();
}

} // namespace tav
