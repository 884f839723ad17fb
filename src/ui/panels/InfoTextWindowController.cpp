/*
 * Steps the help window through hidden, shown and fading with two flags. show() sets windowShown_,
 * hide() adds fading_, and the end of the fade clears both, so the window counts as shown until it
 * is really gone.
 */
#include "ui/panels/InfoTextWindowController.hpp"

#include <algorithm>

namespace tav {

InfoTextWindowController::InfoTextWindowController(std::unique_ptr<InfoTextWindowView> window)
    : window_(std::move(window)) {
    window_->setEvents(this);
}

InfoTextWindowController::~InfoTextWindowController() { window_->setEvents(nullptr); }

Rect InfoTextWindowController::frameOn(const std::optional<Rect>& screen, double width, double height) {
    if (!screen) return {};
    // On a 1920 by 1080 screen at 0,0 a request of 2000 by 600 becomes 1870 by 600, placed at
    // 25,240.
    const double w = std::min(width, screen->width - 50);
    const double h = std::min(height, screen->height - 50);
    return {screen->x + screen->width / 2 - w / 2, screen->y + screen->height / 2 - h / 2, w, h};
}

void InfoTextWindowController::show(const std::string& resourceName, double width, double height) {
    if (fading_ || windowShown_) return;
    // Set before the window is touched, so a key or focus event during present() already finds
    // something to hide.
    windowShown_ = true;
    const Rect frame = frameOn(window_->mainScreenFrame(), width, height);
    window_->loadText(resourceName);
    window_->present(frame);
}

void InfoTextWindowController::hide() {
    if (!windowShown_ || fading_) return;
    fading_ = true;
    window_->fadeOut([this, alive = alive_.watch()] {
        if (alive.ended()) return;
        fading_ = false;
        windowShown_ = false;
    });
}

} // namespace tav
