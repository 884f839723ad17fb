/*
 * Forwards the coordinators' pad calls to one controller, which stays the owner of all state:
 * queries read it afresh each time. Calls that move, load, show or close the pad are dropped once
 * the controller is closed, so a coordinator may still hold an adapter whose pad has gone. Plain
 * flag writes and some messages to the page skip that check, and messages to the page need the
 * controller to have content.
 */
#include "app/PadAdapter.hpp"

#include "controls/ThemeHelper.hpp"
#include "pads/PadController.hpp"

namespace tav {

PadAdapter::PadAdapter(std::shared_ptr<PadController> pad, Pad& window) : pad_(std::move(pad)), window_(&window) {}

const std::string& PadAdapter::padID() const { return pad_->padID(); }

bool PadAdapter::isMainPad() const { return pad_->isMainPad(); }
bool PadAdapter::shown() const { return pad_->shown; }
bool PadAdapter::loaded() const { return pad_->loaded; }
bool PadAdapter::errored() const { return pad_->errored; }
bool PadAdapter::closed() const { return pad_->closed; }
// Asks the controller's current window, which may be null, and not the pointer kept by the
// adapter.
bool PadAdapter::windowVisible() const { return pad_->pad() && pad_->pad()->isOrderedIn(); }
bool PadAdapter::hasAttachedSheet() const { return pad_->hasAttachedSheet(); }

void PadAdapter::show(bool on) {
    if (!pad_->closed) pad_->show(on);
}
void PadAdapter::reload() {
    if (!pad_->closed) pad_->reload();
}
void PadAdapter::updateMute() {
    if (!pad_->closed) pad_->updateMute();
}
void PadAdapter::restart() {
    if (!pad_->closed) pad_->restart();
}
void PadAdapter::requestNotificationPermission() {
    // Needs both a page to ask and an open controller; otherwise the request is silently dropped.
    if (auto* content = pad_->content(); content && !pad_->closed) content->requestNotificationPermission();
}
void PadAdapter::close() {
    if (!pad_->closed) pad_->close();
}

// Depends only on content being there: a closed controller that still has its content gets the
// script too.
void PadAdapter::injectIndexPagePrefs(const std::string& script) {
    if (auto* content = pad_->content()) content->injectIndexPagePrefs(script);
}

void PadAdapter::slide(bool animated, const SlideStart& start) {
    if (!pad_->closed) pad_->slide(animated, start);
}
void PadAdapter::snapToEdge(bool animated) {
    if (!pad_->closed) pad_->snapToEdge(animated);
}
// A sub pad lays itself out from its own frame; only the main pad follows the edge.
void PadAdapter::layoutPad(bool animated) {
    if (pad_->isMainPad() && !pad_->closed) pad_->layoutPad(animated);
}

void PadAdapter::applyFrame(bool animated) {
    if (!pad_->closed) pad_->applyFrame(animated);
}

// Only records the state on the controller; no window is moved or resized here.
void PadAdapter::setFullscreen(bool on) { pad_->isFullscreen = on; }

void PadAdapter::notificationClicked(std::uint64_t id, bool isShim) {
    if (auto* content = pad_->content()) content->notificationClicked(id, isShim);
}

// Runs the controller's set-up again under its own id. With keepPadView the window's present view
// is handed on for reuse, otherwise null is passed; the window is checked first because that view
// is read from it.
void PadAdapter::setUpContent(bool keepPadView) {
    if (pad_->closed || !pad_->pad()) return;
    pad_->setup(pad_->padID(), keepPadView ? pad_->pad()->padView() : nullptr);
}

void PadAdapter::setLoadState(bool loaded, bool errored) {
    pad_->loaded = loaded;
    pad_->errored = errored;
}

void PadAdapter::injectPadIdentity() {
    if (auto* content = pad_->content()) content->injectPadIdentity();
}

void PadAdapter::moveToActiveSpace() {
    if (!pad_->closed) pad_->moveToActiveSpace();
}
bool PadAdapter::isFullscreen() const { return pad_->isFullscreen; }
// Sets a mark and returns; nothing reloads during this call, unlike reload().
void PadAdapter::scheduleReload() { pad_->scheduledReload = true; }
void PadAdapter::applyAppearance() {
    if (!pad_->closed) pad_->applyAppearance(isDarkTheme());
}

} // namespace tav
