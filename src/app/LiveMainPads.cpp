/*
 * Each call looks up the workspace's main pad record in the store, then the live pad with that id.
 * When either is missing the call does nothing, or reports the pad as not shown, so callers need
 * not check first.
 */
#include "app/LiveMainPads.hpp"

#include "app/LivePads.hpp"
#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

namespace tav {

bool LiveMainPads::isMainPadShown(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return false;
    const auto pad = pads_.pad(main->padID);
    return pad && !pad->closed() && pad->isMainPad() && pad->shown();
}

void LiveMainPads::runMainPadAction(const std::string& workspaceID, PadAction action) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return;
    const auto pad = pads_.find(main->padID);
    if (!pad) return;
    PadContent* content = pad->content();
    switch (action) {
    case PadAction::goHome:
        pad->goHome();
        break;
    // The content may be null, so the page's moves check it as well as whether there is anywhere
    // to go; the other two actions go through the pad itself.
    case PadAction::goBack:
        if (content && content->padCanGoBack()) content->goBack();
        break;
    case PadAction::goForward:
        if (content && content->padCanGoForward()) content->goForward();
        break;
    case PadAction::openExternal:
        pad->openCurrPageInExternalBrowser();
        break;
    }
}

void LiveMainPads::refreshMainPad(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return;
    const auto pad = pads_.find(main->padID);
    if (!pad) return;
    // An unset flag counts as not offloaded. An offloaded pad is set up again instead of reloaded,
    // and its flag is cleared first, so setup already sees the pad as awake.
    if (main->offloaded.value_or(false)) {
        store_.setOffloaded(main->padID, false);
        pad->setup(main->padID, nullptr);
    } else {
        pad->reload();
    }
}

} // namespace tav
