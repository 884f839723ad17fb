/*
 * Hosts the settings view in a panel window, places it on a screen and reports when the user
 * leaves it. The controller sets the events, then calls prepare(), size() and present() in that
 * order, since the size depends on the filled content. Losing the active state while presented and
 * a window-manager close both arrive as resignedKey().
 */
#include "ui/settings/ConfigMenuWindow.hpp"

#include "controls/WindowGeometry.hpp"
#include "platform/Localization.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>

#include <cmath>

namespace tav {

namespace {

// The modifiers held now, as the mac flags the keep-open rule reads (Super alone is Control).
std::uint32_t heldFlags() {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    if (!keymap) return 0;
    const auto state = GdkModifierType(gdk_keymap_get_modifier_state(keymap));
    std::uint32_t flags = ModifierFlags::macFlags(ModifierFlags::carbonMask(state));
    // Caps Lock is taken straight from the GDK state and added to the converted flags.
    if (state & GDK_LOCK_MASK) flags |= ModifierFlags::kCapsLock;
    return flags;
}

} // namespace

ConfigMenuWindow::ConfigMenuWindow(ConfigMenuView::Parts parts)
    : PanelWindow(localized("Workspace Settings"), cornerRadius, PanelFill::translucent),
      menuView_(std::move(parts)) {
    add(menuView_);

    property_is_active().signal_changed().connect([this] {
        // Only a loss of focus while the panel is presented counts; changes at other times are
        // ignored.
        if (!is_active() && presented() && events_) events_->resignedKey(heldFlags());
    });
    // The window is made once and kept: a window-manager close counts as leaving it.
    signal_delete_event().connect([this](GdkEventAny*) {
        // Reported with no modifiers held. Returning true stops GTK's default handling, which
        // would destroy the window.
        if (events_) events_->resignedKey(0);
        return true;
    });
}

ConfigMenuWindow::~ConfigMenuWindow() {
    // Both pointers are cleared before the view and the base window are torn down, so a focus
    // change during that time is not reported.
    events_ = nullptr;
    menuView_.setEvents(nullptr);
}

void ConfigMenuWindow::setEvents(ConfigMenuWindowEvents* events) {
    events_ = events;
    menuView_.setEvents(events);
}

void ConfigMenuWindow::prepare(const std::string& workspaceID) { menuView_.setup(workspaceID); }

Size ConfigMenuWindow::size() const {
    int minimum = 0, width = 0, height = 0;
    // Natural width first, then the natural height for that width, because the content's height
    // may depend on it. The minimum is a throwaway.
    get_preferred_width(minimum, width);
    get_preferred_height_for_width(width, minimum, height);
    return {double(width), double(height)};
}

void ConfigMenuWindow::present(const Rect& frame, double marginX, double marginY) {
    Rect placed = frame;
    if (const auto screen = ScreenSpace::shared().mainScreen()) {
        // The screen the panel overlaps most, else the main one.
        Rect best = screen->frame;
        // Starting at 0 with a strict comparison, a frame that touches no screen keeps the main
        // one, and on a tie the earlier screen wins.
        double bestArea = 0;
        for (const auto& candidate : ScreenSpace::shared().screens()) {
            const double w = std::min(frame.x + frame.width, candidate.frame.x + candidate.frame.width) -
                             std::max(frame.x, candidate.frame.x);
            const double h = std::min(frame.y + frame.height, candidate.frame.y + candidate.frame.height) -
                             std::max(frame.y, candidate.frame.y);
            // Both sides must be positive: two negative overlaps would multiply to a positive
            // area. A frame from x 1800, 300 wide, overlaps screens 0-1920 and 1920-3840 by 120
            // and 180, so the second wins at equal height.
            if (w > 0 && h > 0 && w * h > bestArea) {
                bestArea = w * h;
                best = candidate.frame;
            }
        }
        if (const auto kept = keptOnScreen(frame, best, marginX, marginY)) placed = *kept;
    }
    PanelWindow::present(PanelPlace::cornerOf(placed));
}

void ConfigMenuWindow::fadeOut(std::function<void()> done) { PanelWindow::fadeOut(std::move(done)); }

void ConfigMenuWindow::orderOut() { PanelWindow::orderOut(); }

bool ConfigMenuWindow::otherWindowHasKeyboard() const {
    for (const Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window != this && window->get_visible() && window->is_active()) return true;
    return false;
}

} // namespace tav
