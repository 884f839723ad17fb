/*
 * Keeps at most one settings panel open and tells its opener when it closes. Each way of closing
 * goes through hide and ends in closed, at once or after the fade, and closed resets the state and
 * runs the stored callback.
 */
#include "ui/settings/ConfigMenuController.hpp"

#include "platform/ModifierFlags.hpp"

namespace tav {

ConfigMenuController::ConfigMenuController(std::unique_ptr<ConfigMenuWindowView> window) : window_(std::move(window)) {
    window_->setEvents(this);
}

ConfigMenuController::~ConfigMenuController() { window_->setEvents(nullptr); }

Rect ConfigMenuController::frameFor(Point anchor, Size size) {
    // y is the lower edge and grows upwards: anchor y 500 and height 200 give 500 - 195 = 305,
    // which puts the top at 505.
    return {anchor.x, anchor.y - (size.height - 5), size.width, size.height};
}

bool ConfigMenuController::keepsOpenOnResign(std::uint32_t flags) {
    // An exact match: Control together with another flag in the mask does not keep the panel open.
    return (flags & ModifierFlags::kDeviceIndependentMask) == ModifierFlags::kControl;
}

void ConfigMenuController::show(const std::string& workspaceID, std::function<void()> onHide, Point anchor) {
    if (menuShown_) return;
    onHide_ = std::move(onHide);
    // Comes before size is read, so the frame is computed for the prepared panel.
    window_->prepare(workspaceID);
    window_->present(frameFor(anchor, window_->size()), screenMargin, screenMargin);
    menuShown_ = true;
    menuWorkspaceID_ = workspaceID;
}

SettingsPanel::PanelResult ConfigMenuController::showSettingsPanel(const std::string& workspaceID, Point anchor,
                                                                   std::function<void()> onClosed) {
    if (menuShown_) {
        // A panel still fading out counts as shown too, and the new onClosed is then dropped
        // without being called.
        if (menuWorkspaceID_ == workspaceID) return PanelResult::alreadyShown;
        // Another workspace's panel goes at once, so this icon's opens now.
        hide(false);
    }
    show(workspaceID, std::move(onClosed), anchor);
    return menuShown_ ? PanelResult::opened : PanelResult::notOpened;
}

void ConfigMenuController::hide(bool animated) {
    fading_ = true;
    // If a fade holds number 1 and an immediate hide takes number 2, the fade's completion sees
    // the mismatch and leaves a newly opened panel alone.
    const unsigned token = ++hideToken_;
    if (!animated) {
        window_->orderOut();
        closed();
        return;
    }
    window_->fadeOut([this, alive = alive_.watch(), token] {
        if (alive.ended() || hideToken_ != token) return;
        closed();
    });
}

void ConfigMenuController::closed() {
    fading_ = false;
    menuShown_ = false;
    menuWorkspaceID_.clear();
    ownMenuShown_ = false;
    // Moved out and cleared before the call, because the callback may open the panel again and
    // store a new one.
    auto onHide = std::move(onHide_);
    onHide_ = nullptr;
    if (onHide) onHide();
}

void ConfigMenuController::ownMenuShown(bool shown) {
    ownMenuShown_ = shown;
    // A window the menu's item opened may have taken the keyboard while the menu still held the panel's
    // focus changes back; the panel has lost it all the same.
    if (!shown && menuShown_ && !fading_ && window_->otherWindowHasKeyboard()) hide(true);
}

void ConfigMenuController::resignedKey(std::uint32_t flags) {
    if (!menuShown_ || fading_ || ownMenuShown_ || keepsOpenOnResign(flags)) return;
    hide(true);
}

} // namespace tav
