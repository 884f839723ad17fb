/*
 * Runs one editing session at a time: show fills and presents the window, and hide optionally
 * commits the text and then fades out. Buttons, keys and focus loss all end in hide, where the
 * shown and fading flags let just the first of them act.
 */
#include "ui/panels/UserAgentWindowController.hpp"

#include "platform/ModifierFlags.hpp"
#include "recipes/RecipeText.hpp"
#include "state/Consts.hpp"
#include "state/UserAgent.hpp"

namespace tav {

UserAgentWindowController::UserAgentWindowController(std::unique_ptr<UserAgentWindowView> window,
                                                     std::function<Rect()> mainFrame, Commit commit)
    : window_(std::move(window)),
      mainFrame_(std::move(mainFrame)),
      commit_(std::move(commit)) {
    window_->setEvents(this);
}

// The window is destroyed after the other members, so its events must stop before those go.
UserAgentWindowController::~UserAgentWindowController() { window_->setEvents(nullptr); }

Rect UserAgentWindowController::frameFor(const Rect& mainFrame, const std::optional<Rect>& mainScreen) {
    Rect around = mainFrame;
    if (around.width <= 0 && around.height <= 0 && mainScreen) around = *mainScreen;
    // A main frame at (100, 100) of 800 x 600 gives x = 100 + 400 - 150 = 350 and y = 100 + 300 -
    // 65 = 335.
    return {around.x + around.width / 2 - width / 2, around.y + around.height / 2 - height / 2, width, height};
}

std::string UserAgentWindowController::fieldText(const std::string& userAgent) {
    // Text that is no known agent name, or has no full string, is shown unchanged.
    if (const auto agent = userAgentFromRaw(userAgent))
        if (auto full = Consts::userAgentString(*agent)) return *full;
    return userAgent;
}

void UserAgentWindowController::show(const std::string& workspaceID, const std::string& userAgent) {
    if (fading_ || windowShown_) return;
    if (!window_->hasField()) return;
    workspaceID_ = workspaceID;
    windowShown_ = true;
    window_->setText(fieldText(userAgent));
    window_->present(frameFor(mainFrame_ ? mainFrame_() : Rect{}, window_->mainScreenFrame()));
}

void UserAgentWindowController::hide(bool commit) {
    if (!windowShown_ || fading_) return;
    // Set before the commit, so a focus loss that the commit causes cannot store the text twice.
    fading_ = true;
    // A typed text reaches a request header: it loses control characters as a downloaded one does.
    if (commit && window_->hasField() && commit_) commit_(workspaceID_, strippingControlCharacters(window_->text()));
    // The fade may end after this controller is gone, so the token is checked before any member is
    // touched.
    window_->fadeOut([this, alive = alive_.watch()] {
        if (alive.ended()) return;
        fading_ = false;
        windowShown_ = false;
    });
}

bool UserAgentWindowController::keyDown(std::uint32_t flags, const std::string& keyName) {
    // Return or Escape with a modifier in this mask is left to the entry.
    if (flags & ModifierFlags::kDeviceIndependentMask) return false;
    if (keyName == "escape") {
        hide(false);
        return true;
    }
    if (keyName == "return") {
        hide(true);
        return true;
    }
    return false;
}

} // namespace tav
