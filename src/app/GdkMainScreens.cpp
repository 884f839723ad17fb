/*
 * Answers questions about the monitors by reading the screen source afresh on each call, so
 * nothing here goes stale when a monitor is plugged in or removed. Only the panel's side is asked
 * of GDK directly.
 */
#include "app/GdkMainScreens.hpp"

#include "app/PanelSide.hpp"
#include "app/RequestedPadFrame.hpp"
#include "pads/GdkScreenSource.hpp"

#include <gdk/gdk.h>

namespace tav {

std::vector<std::uint32_t> GdkMainScreens::screenNumbers() const {
    std::vector<std::uint32_t> out;
    for (const auto& screen : screens_.screens())
        out.push_back(screen.number);
    return out;
}

std::optional<std::uint32_t> GdkMainScreens::screenUnderMouse() const {
    auto screen = screens_.screenUnderMouse();
    if (!screen) return std::nullopt;
    return screen->number;
}

std::optional<Rect> GdkMainScreens::screenFrame(std::uint32_t number) const {
    for (const auto& screen : screens_.screens())
        if (screen.number == number) return screen.frame;
    return std::nullopt;
}

// The opener's screen is preferred, then the one under the pointer, then the first listed. With no
// screen at all the result is a default Rect, which callers must expect.
Rect GdkMainScreens::requestedFrame(const Rect& pageFrame, std::optional<Rect> openerFrame) const {
    const auto screens = screens_.screens();
    auto screen = openerFrame ? screenOfFrame(screens, *openerFrame) : std::nullopt;
    if (!screen) screen = screens_.screenUnderMouse();
    if (!screen && !screens.empty()) screen = screens.front();
    if (!screen) return {};
    return requestedPadFrame(pageFrame, *screen, GdkScreenSource::primaryGeometry());
}

std::optional<std::string> GdkMainScreens::dockOrientation() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // GDK may report no primary monitor, so the first one stands in.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::nullopt;
    GdkRectangle whole, work;
    gdk_monitor_get_geometry(monitor, &whole);
    gdk_monitor_get_workarea(monitor, &work);
    // The margins go in as left, right, top, bottom. A 1920x1080 monitor whose work area starts at
    // y 30 and is 1050 high gives 0, 0, 30, 0.
    return panelSide({work.x - whole.x, (whole.x + whole.width) - (work.x + work.width), work.y - whole.y,
                      (whole.y + whole.height) - (work.y + work.height)});
}

} // namespace tav
