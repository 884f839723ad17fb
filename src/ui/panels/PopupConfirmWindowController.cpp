/*
 * Turns a page's permission request into a prompt and sends the answer on through the
 * PermissionAnswers method chosen by the request. ask() stores the open question in callback_ and
 * shows the window; answer() empties callback_, runs it and starts the fade. windowShown_ and
 * fading_ stay set until the fade ends, and a request made before then is refused without a
 * prompt.
 */
#include "ui/panels/PopupConfirmWindowController.hpp"

#include <utility>

namespace tav {

PopupConfirmWindowController::PopupConfirmWindowController(PermissionAnswers& answers, PlaceOf placeOf,
                                                           WindowMaker makeWindow)
    : answers_(answers),
      placeOf_(std::move(placeOf)),
      makeWindow_(std::move(makeWindow)) {}

PromptWindow& PopupConfirmWindowController::window() {
    if (!window_) {
        // Made at the first prompt and then kept, so the answer handler is connected just once.
        window_ = makeWindow_();
        window_->onAnswer = [this](bool yes) { answer(yes); };
    }
    return *window_;
}

void PopupConfirmWindowController::askLocationPermission(const std::string& padID, const std::string& origin,
                                                         const std::string& message, Reply reply) {
    ask(&PermissionAnswers::answerLocationPermission, padID, origin, message, std::move(reply));
}

void PopupConfirmWindowController::askMediaPermission(const std::string& padID, const std::string& origin,
                                                      const std::string& message, Reply reply) {
    ask(&PermissionAnswers::answerMediaPermission, padID, origin, message, std::move(reply));
}

void PopupConfirmWindowController::ask(Route route, const std::string& padID, const std::string& origin,
                                       const std::string& message, PermissionAnswers::Reply reply) {
    // One prompt at a time: the refusal is routed like any answer, so it is stored for the origin.
    const auto place = windowShown_ || fading_ ? std::nullopt : placeOf_(padID);
    // No place also results when placeOf_ finds none for the pad, and that request is refused the
    // same way.
    if (!place) {
        (answers_.*route)(false, padID, origin, std::move(reply));
        return;
    }
    // The IDs are copied because the references end with this call, while the answer comes later.
    // The question and the shown flag are in place before the window appears, so an answer during
    // presenting finds both.
    callback_ = [this, route, padID, origin, reply = std::move(reply)](bool yes) {
        (answers_.*route)(yes, padID, origin, reply);
    };
    windowShown_ = true;
    PromptWindow& w = window();
    w.configure(place->workspaceID, origin, message);
    w.presentCentredOn(place->frame);
}

// After Allow, the first call passes on true and starts the fade. The focus loss then arrives as
// false, finds callback_ empty, and hide() returns because fading_ is set.
void PopupConfirmWindowController::answer(bool yes) {
    // Cleared before the call: the focus loss that follows a button press must not answer again.
    if (auto callback = std::exchange(callback_, nullptr)) callback(yes);
    hide();
}

void PopupConfirmWindowController::hide() {
    if (!windowShown_ || fading_) return;
    fading_ = true;
    // The fade may finish after this object is gone, so the token is checked before any member is
    // touched.
    window().fadeOut([this, alive = alive_.watch()] {
        if (alive.ended()) return;
        fading_ = false;
        windowShown_ = false;
    });
}

} // namespace tav
