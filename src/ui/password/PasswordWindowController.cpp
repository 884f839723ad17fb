/*
 * Watches the prompt's window for a change from active to inactive and answers it with a fade-out.
 */
#include "ui/password/PasswordWindowController.hpp"

#include "controls/WindowFades.hpp"

namespace tav {

PasswordWindowController::PasswordWindowController() { setupWindow(); }

void PasswordWindowController::setupWindow() {
    passwordWin = std::make_unique<PasswordWindow>();
    passwordWin->property_is_active().signal_changed().connect([this] {
        if (passwordWin->is_active()) {
            wasActive_ = true;
        } else if (wasActive_) {
            // Reset, so the next loss counts only after the window has been active again.
            wasActive_ = false;
            windowDidResignKey();
        }
    });
}

void PasswordWindowController::windowDidResignKey() {
    // windowShown stays true until the fade ends, so fading is what stops a second one.
    if (!windowShown || fading) return;
    fading = true;
    fadeOut(passwordWin->gobj(), [this] {
        fading = false;
        windowShown = false;
    });
}

} // namespace tav
