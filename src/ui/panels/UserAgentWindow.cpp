/*
 * Turns GTK input on the window into calls on the events receiver: button clicks, key presses and
 * the loss of the focus. The receiver is a plain pointer that the window does not own, and each
 * path checks it first, so input without a receiver is dropped.
 */
#include "ui/panels/UserAgentWindow.hpp"

#include "platform/KeyboardLayout.hpp"
#include "platform/Localization.hpp"
#include "platform/MacKeyCodes.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"

#include <gdk/gdkx.h>

#include <cmath>

namespace tav {

UserAgentWindow::UserAgentWindow() : PanelWindow(localized("User Agent"), cornerRadius, PanelFill::translucent) {
    add(userAgentView_);

    // Before the default, so the field never takes Return or Escape for itself.
    signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
    callWhenLeft([this] {
        if (events_) events_->resignedKey();
    });
}

// From here on, callbacks that still fire during teardown find no receiver.
UserAgentWindow::~UserAgentWindow() { events_ = nullptr; }

bool UserAgentWindow::keyPressed(GdkEventKey* event) {
    // A false result lets the key continue to the entry, while true ends its handling here.
    if (event->is_modifier || !events_) return false;
    const std::uint32_t flags = ModifierFlags::eventFlags(GdkModifierType(event->state), event->hardware_keycode);
    const auto code = MacKeyCodes::macKeyCodeForXKeycode(event->hardware_keycode);
    if (!code) return false;
    // The name comes from the current layout, or from the US table when there is none.
    const KeyboardLayout* layout = KeyboardLayout::current();
    const std::string name = layout ? layout->keyName(*code) : std::string(MacKeyCodes::usName(*code));
    return events_->keyDown(flags, name);
}

void UserAgentWindow::setText(const std::string& text) {
    // The callbacks look up the receiver at click time, so setEvents may change it after this
    // call.
    userAgentView_.fill(
        text,
        [this] {
            if (events_) events_->updateClicked();
        },
        [this] {
            if (events_) events_->cancelClicked();
        });
}

std::optional<Rect> UserAgentWindow::mainScreenFrame() const {
    const auto screen = ScreenSpace::shared().mainScreen();
    if (!screen) return std::nullopt;
    return screen->frame;
}

void UserAgentWindow::present(const Rect& frame) {
    PanelWindow::present(PanelPlace::sizedTo(frame), &userAgentView_.userAgentField);
}

void UserAgentWindow::fadeOut(std::function<void()> done) { PanelWindow::fadeOut(std::move(done)); }

} // namespace tav
