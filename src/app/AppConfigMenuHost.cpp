/*
 * Passes each request from the settings menus on to the object that handles it: the slides, the
 * workspaces, the pad host or one of the two window controllers. A request about a main pad goes
 * in two steps, from the workspace's record in the store to the live pad with that record's id,
 * and ends quietly when either is missing. The class holds only references, so all it is given
 * must outlive it.
 */
#include "app/AppConfigMenuHost.hpp"

#include "app/AppController.hpp"
#include "app/AppMenus.hpp"
#include "app/LivePads.hpp"
#include "pads/PadController.hpp"
#include "pads/PadWorkspaces.hpp"
#include "state/DataStore.hpp"
#include "ui/panels/ShortcutWindowController.hpp"
#include "ui/panels/UserAgentWindowController.hpp"

namespace tav {

AppConfigMenuHost::AppConfigMenuHost(AppController& controller, DataStore& store, LivePads& pads,
                                     PadWorkspaces& padHost, ShortcutWindowController& shortcutWindow,
                                     UserAgentWindowController& userAgentWindow)
    : controller_(controller), store_(store), pads_(pads), padHost_(padHost), shortcutWindow_(shortcutWindow),
      userAgentWindow_(userAgentWindow) {}

void AppConfigMenuHost::showWorkspace(const std::string& workspaceID) { controller_.slides.showWorkspace(workspaceID); }

// A record can exist with no live pad behind it, and a listed pad may already be closed, so both
// are ruled out before the pad's own flags count. Any miss answers false.
bool AppConfigMenuHost::isMainPadShown(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return false;
    const auto pad = controller_.parts().live.pad(main->padID);
    return pad && !pad->closed() && pad->isMainPad() && pad->shown();
}

void AppConfigMenuHost::closeWorkspace(const std::string& workspaceID) {
    controller_.workspaces.closeWorkspace(workspaceID);
}

bool AppConfigMenuHost::setWorkspaceOffloaded(const std::string& workspaceID) {
    return padHost_.setWorkspaceOffloaded(workspaceID);
}

void AppConfigMenuHost::runMainPadAction(const std::string& workspaceID, PadAction action) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return;
    const auto pad = pads_.find(main->padID);
    if (!pad) return;
    // The content may be null, so back and forward need it as well as a page to go to; home and
    // the external browser are asked of the pad itself and work without it.
    PadContent* content = pad->content();
    switch (action) {
    case PadAction::goHome:
        pad->goHome();
        break;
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

void AppConfigMenuHost::refreshMainPad(const std::string& workspaceID) {
    const auto main = store_.mainPad(workspaceID);
    if (!main) return;
    const auto pad = pads_.find(main->padID);
    if (!pad) return;
    // An unset flag counts as not offloaded. An offloaded pad has its stored flag cleared first
    // and is then set up again under the same id, while any other pad just reloads.
    if (main->offloaded.value_or(false)) {
        store_.setOffloaded(main->padID, false);
        pad->setup(main->padID, nullptr);
    } else {
        pad->reload();
    }
}

void AppConfigMenuHost::showShortcutWindow(const std::string& workspaceID) { shortcutWindow_.show(workspaceID); }

void AppConfigMenuHost::showUserAgentWindow(const std::string& workspaceID, const std::string& userAgent) {
    userAgentWindow_.show(workspaceID, userAgent);
}

void AppConfigMenuHost::panelMenuShown(bool shown) {
    // As around the application menu: the click that closes it may be read after it has gone.
    controller_.slides.monitor().pause(shown ? -1 : AppMenus::closingPauseSeconds);
}

} // namespace tav
