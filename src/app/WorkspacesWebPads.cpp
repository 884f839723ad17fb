/*
 * Carries out what a page asks of its pad or of the program. Most requests look the pad's id up
 * among the live pads, then act on that controller, on another pad picked from the store, or on
 * the slides. Both load results go on to pageLoadEnded, which moves the queue of workspaces still
 * to be made.
 */
#include "app/LivePads.hpp"
#include "app/PageCommandTargets.hpp"
#include "app/Slides.hpp"
#include "app/Workspaces.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

bool Workspaces::openSubPad(const std::string& openerPadID, const std::string& domainID, const std::string& address,
                            std::optional<Rect> frame, PadContentMaker makeContent) {
    // False when the opener has no record, the store refuses the new one, or the page's own
    // content was never made.
    return openSubPadController(openerPadID, domainID, address, frame, std::move(makeContent)) != nullptr;
}

void Workspaces::openPad(const std::string& domainID, const std::string& address) { openPad(domainID, address, true); }

void Workspaces::applyRequestedFrame(const std::string& padID, const std::string& openerPadID, const Rect& pageFrame) {
    const auto opener = parts_.live.find(openerPadID);
    // An opener that is not live or has no window leaves the frame empty.
    const auto openerFrame = opener && opener->pad() ? std::optional(opener->pad()->frame()) : std::nullopt;
    const Rect frame = parts_.screens.requestedFrame(pageFrame, openerFrame);
    if (frame != Rect{}) applyRequestedFrame(padID, frame);
}

void Workspaces::padLoadFinished(const std::string& padID) {
    if (auto pad = parts_.live.find(padID)) {
        pad->loaded = true;
        pad->errored = false;
        // The page's own minimum width is gone with it; a recipe's stays.
        pad->updateMinWidth(0);
    }
    // Runs even without a live controller, since pageLoadEnded needs just the stored record.
    pageLoadEnded(padID);
}

void Workspaces::padLoadFailed(const std::string& padID) {
    if (auto pad = parts_.live.find(padID)) pad->errored = true;
    // A failure in the focused workspace releases the queue as a success does.
    pageLoadEnded(padID);
}

void Workspaces::keyTyped(const std::string&) { loadQueue_.keyTyped(); }

void Workspaces::setPadZoom(const std::string& padID, double zoom) {
    auto pad = parts_.live.find(padID);
    if (!pad) return;
    // Stored first, as applyZoom is passed no value.
    store_.setZoom(padID, zoom);
    pad->applyZoom();
}

void Workspaces::goHome(const std::string& padID) {
    const auto asking = parts_.live.find(padID);
    // An asking pad that is not live counts as no main pad.
    const auto target = PageCommandTargets::home(store_, padID, asking && asking->isMainPad());
    if (const auto pad = target ? parts_.live.find(*target) : nullptr) pad->goHome();
}

void Workspaces::openCurrPageInExternalBrowser(const std::string& padID) {
    const auto target = PageCommandTargets::pageForBrowser(store_, padID);
    if (const auto pad = target ? parts_.live.find(*target) : nullptr) pad->openCurrPageInExternalBrowser();
}

void Workspaces::setFreeze(bool freeze) { parts_.slides.freeze = freeze; }

void Workspaces::scheduleLoseFocusAction() { parts_.slides.monitor().scheduleLoseFocusAction(); }

} // namespace tav
