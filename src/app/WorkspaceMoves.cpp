// Offloading a workspace and waking it, and a pad that moves: a sub pad turned into a main pad, a page
// that follows its address into another workspace.
#include "app/AppShell.hpp"
#include "app/HotKeys.hpp"
#include "app/LivePads.hpp"
#include "app/Slides.hpp"
#include "app/WorkspaceTraces.hpp"
#include "app/Workspaces.hpp"
#include "state/DataStore.hpp"

namespace tav {

// ---------------------------------------------------------------- offloading and moving pads

bool Workspaces::setWorkspaceOffloaded(const std::string& requestedID) {
    if (requestedID.empty()) return false;
    const std::string workspaceID = requestedID; // a caller's text may live in a record changed below
    makeWorkspaceNow(workspaceID);
    std::vector<std::shared_ptr<AppPad>> collected;
    bool wasOffloaded = false;
    for (const auto& pad : parts_.live.all()) {
        const auto record = store_.padInfos().find(pad->padID());
        if (record == store_.padInfos().end() || record->second.workspaceID != workspaceID) continue;
        collected.push_back(pad);
        if (record->second.isMainPad) wasOffloaded = record->second.offloaded.value_or(false);
    }

    if (wasOffloaded) {
        bool mainShown = false;
        for (const auto& pad : collected) {
            if (pad->closed()) continue;
            store_.setOffloaded(pad->padID(), false);
            pad->setUpContent(false);
            if (!pad->shown()) pad->show(false);
            mainShown = mainShown || (pad->isMainPad() && pad->shown());
        }
        // The sub pads closed by offloading kept their records: they come back with their workspace.
        std::vector<PadInfo> asleep;
        for (const auto& [id, record] : store_.padInfos())
            if (record.workspaceID == workspaceID && !parts_.live.pad(id)) asleep.push_back(record);
        for (const auto& record : asleep) {
            if (record.offloaded.value_or(false)) store_.setOffloaded(record.padID, false);
            auto pad = makePadController(record.padID, record.isMainPad);
            if (pad && mainShown) pad->show(true);
        }
    } else {
        std::vector<std::string> subPads;
        for (const auto& pad : collected) {
            if (pad->closed()) continue;
            if (!pad->isMainPad()) {
                subPads.push_back(pad->padID());
                continue;
            }
            store_.setOffloaded(pad->padID(), true);
            pad->setUpContent(true);
            if (!pad->shown()) pad->show(false);
        }
        // Closed, and out of the list so that nothing shows or sets them up again; their records stay.
        dropControllersOf(subPads);
        parts_.traces.releaseWorkspaceMemory(workspaceID);
    }
    parts_.slides.clearWorkspaceNotifications(workspaceID);
    parts_.slides.clearWorkspaceBadge(workspaceID);
    return !wasOffloaded;
}

void Workspaces::turnIntoMainPad(const std::string& padID) {
    parts_.scheduler.post([this, alive = alive_.watch(), padID] {
        if (!alive.ended()) turnIntoMainPadNow(padID);
    });
}

void Workspaces::turnIntoMainPadNow(const std::string& padID) {
    const auto found = parts_.live.pad(padID);
    if (!found || found->closed()) return;
    const auto recordIt = store_.padInfos().find(padID);
    if (recordIt == store_.padInfos().end()) return;
    const PadInfo record = recordIt->second;
    const auto formerPrefs = store_.workspacePrefs(record.workspaceID);
    if (!formerPrefs || record.isMainPad) return;

    const OwnWorkspaceFacts facts = parts_.recipes.ownWorkspace(record.domainID, record.padURL);
    // The running page is adopted with what the user did in it; only one that came with a private workspace's
    // data starts again in its new workspace's own.
    const bool startAgain = formerPrefs->privateMode.value_or(false);
    store_.turnIntoMainPad(padID, facts.domainID, facts.workspaceID);
    auto controller = replaceController(found, true, true);
    if (controller) controller->injectPadIdentity();
    parts_.traces.loadWorkspaceIcon(facts.workspaceID, record.padPrimaryIcon, true, 1);
    parts_.traces.loadWorkspaceIcon(facts.workspaceID, record.padSecondaryIcon, false, 0);
    if (startAgain) (controller ? *controller : *found).restart();
    parts_.slides.showWorkspace(facts.workspaceID);
}

std::shared_ptr<AppPad> Workspaces::replaceController(const std::shared_ptr<AppPad>& old, bool isMainPad,
                                                      bool keepErrored) {
    auto fresh = padFactory_->adoptPad(*old, isMainPad);
    if (!fresh) return nullptr;
    fresh->setLoadState(old->loaded(), keepErrored ? old->errored() : fresh->errored());
    parts_.live.replace(old, fresh);
    // Its window no longer holds the page, so closing it leaves the page running.
    old->close();
    return fresh;
}

void Workspaces::padAddressChanged(const std::string& padID, const std::string& url) {
    const auto controller = parts_.live.pad(padID);
    if (!controller) return;
    store_.setPadURL(padID, url);
    const auto recordIt = store_.padInfos().find(padID);
    if (recordIt == store_.padInfos().end()) return;
    const PadInfo record = recordIt->second;
    const std::string target = parts_.recipes.workspaceOfAddress(record.domainID, record.workspaceID, url);
    if (target.empty() || target == record.workspaceID) return;

    const auto move = store_.movePadToWorkspace(padID, target);
    if (!move) return;
    if (move->joined) {
        closePad(padID, false);
    } else {
        if (move->madeMain)
            if (auto fresh = replaceController(controller, true, false)) fresh->show(true);
        if (move->renamed) {
            parts_.traces.renameWorkspace(record.workspaceID, target);
            // The shortcut follows its settings to the new id.
            parts_.hotKeys.registerHotKey(record.workspaceID);
            parts_.hotKeys.registerHotKey(target);
        }
    }
    parts_.slides.showWorkspace(target);
}

} // namespace tav
