/*
 * Carries out what web content asks for its pad and reports its loading. Requests about records
 * and workspaces go to app_.workspaces, while those for a running page look up the live pad by id
 * and skip that step if it is gone. Load results set the live pad's flags before the workspaces
 * are told, so whatever reacts to the end of a load sees the new state.
 */
#include "app/AppWebPadHost.hpp"

#include "app/AppController.hpp"
#include "app/LivePads.hpp"
#include "app/PageCommandTargets.hpp"
#include "app/RequestedPadFrame.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

void AppWebPadHost::closePad(const std::string& padID, bool closeWorkspace) {
    app_.workspaces.closePad(padID, closeWorkspace);
}

bool AppWebPadHost::openSubPad(const std::string& parentPadID, const std::string& domainID, const std::string& url,
                               std::optional<Rect> frame, PadContentMaker makeContent) {
    return app_.workspaces.openSubPad(parentPadID, domainID, url, frame, std::move(makeContent)) != nullptr;
}

void AppWebPadHost::applyRequestedFrame(const std::string& padID, const std::string& openerPadID,
                                        const Rect& pageFrame) {
    const auto screens = screens_.screens();
    const auto opener = live_.find(openerPadID);
    // The screen is chosen in order: the one holding the opener's window, the one under the
    // pointer, then the first listed. With no screens at all the request is ignored.
    auto screen = opener && opener->pad() ? screenOfFrame(screens, opener->pad()->frame()) : std::nullopt;
    if (!screen) screen = screens_.screenUnderMouse();
    if (!screen && !screens.empty()) screen = screens.front();
    if (!screen) return;
    const Rect frame = requestedPadFrame(pageFrame, *screen, GdkScreenSource::primaryGeometry());
    // An all-zero frame stands for no usable result and leaves the pad where it is.
    if (frame != Rect{}) app_.workspaces.applyRequestedFrame(padID, frame);
}

void AppWebPadHost::updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) {
    app_.workspaces.updatePadInfo(padID, iconURL, primary);
}

void AppWebPadHost::padLoadFinished(const std::string& padID) {
    if (auto pad = live_.find(padID)) {
        pad->loaded = true;
        pad->errored = false;
        // The page's own minimum width is gone with it; a recipe's stays.
        pad->updateMinWidth(0);
    }
    // The workspaces are told even when the pad is no longer live.
    app_.workspaces.pageLoadEnded(padID);
}

// Only errored changes: a pad that loaded earlier and then fails has both loaded and errored set,
// until a later load finishes and clears errored.
void AppWebPadHost::padLoadFailed(const std::string& padID) {
    if (auto pad = live_.find(padID)) pad->errored = true;
    app_.workspaces.pageLoadEnded(padID);
}

void AppWebPadHost::padAddressChanged(const std::string& padID, const std::string& url) {
    app_.workspaces.padURLChanged(padID, url);
}

void AppWebPadHost::setPadZoom(const std::string& padID, double zoom) {
    auto pad = live_.find(padID);
    if (!pad) return;
    // applyZoom is given no value, so the new zoom goes into the store first. For a pad that is
    // not live, nothing is stored either.
    store_.setZoom(padID, zoom);
    pad->applyZoom();
}

void AppWebPadHost::setFreeze(bool freeze) { app_.slides.freeze = freeze; }

void AppWebPadHost::goHome(const std::string& padID) {
    const auto asking = live_.find(padID);
    // The pad that goes home may be another than the one asking. An asking pad that is not live
    // counts as no main pad, and without a live target nothing happens.
    const auto target = PageCommandTargets::home(store_, padID, asking && asking->isMainPad());
    if (const auto pad = target ? live_.find(*target) : nullptr) pad->goHome();
}

void AppWebPadHost::openCurrPageInExternalBrowser(const std::string& padID) {
    // Here too the chosen target may differ from the asking pad, and it must be live for its page
    // to be opened.
    const auto target = PageCommandTargets::pageForBrowser(store_, padID);
    if (const auto pad = target ? live_.find(*target) : nullptr) pad->openCurrPageInExternalBrowser();
}

void AppWebPadHost::setPadFullscreen(const std::string& padID, bool inFullscreen) {
    app_.workspaces.setPadFullscreen(padID, inFullscreen);
}

void AppWebPadHost::scheduleLoseFocusAction() { app_.slides.monitor().scheduleLoseFocusAction(); }

void AppWebPadHost::openPad(const std::string& domainID, const std::string& url) {
    app_.workspaces.openPad(domainID, url, true);
}

} // namespace tav
