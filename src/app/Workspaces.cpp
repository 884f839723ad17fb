#include "app/Workspaces.hpp"

#include "app/AppShell.hpp"
#include "app/Favourites.hpp"
#include "app/HotKeys.hpp"
#include "app/LivePads.hpp"
#include "app/Slides.hpp"
#include "app/SubPadBound.hpp"
#include "app/WorkspaceTraces.hpp"
#include "pads/Rect.hpp"
#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace tav {

namespace {
std::string newPadID() { return GChars(g_uuid_string_random()).get(); }
} // namespace

Workspaces::Workspaces(Parts parts)
    : parts_(parts),
      store_(parts.store),
      prefs_(parts.prefs),
      loadQueue_(parts.scheduler, [this](const std::string& workspaceID) {
          makeWorkspacePads(workspaceID);
          // Made behind the shown workspace: as at a start that made every pad before the show.
          for (const auto& pad : parts_.live.ofWorkspace(store_, workspaceID))
              if (pad->isMainPad() && (pad->shown() || pad->windowVisible())) pad->show(false);
          const auto main = store_.mainPad(workspaceID);
          return main && !main->offloaded.value_or(false) && parts_.live.pad(main->padID);
      }) {}

// ---------------------------------------------------------------- making the stored pads

void Workspaces::loadPads(bool atLogin) {
    padsLoaded_ = true;
    if (atLogin) prefs_.setMainState(PadState::Minimized);
    store_.removePads(kIndexPageID);
    trimStoredSubPads();

    for (const auto& [id, pad] : store_.padInfos())
        parts_.recipes.prepare(pad.domainID, pad.padOrigURL.value_or(""));

    // What showWorkspace will show: the focused workspace, or the index page when it has no main pad.
    std::string focused = prefs_.globalPrefs().currFocusedWorkspace;
    if (focused.empty() || !store_.mainPad(focused)) focused = kIndexPageID;
    // The index pad is made when it is first shown; at login nothing is shown.
    if (focused != kIndexPageID)
        makeWorkspacePads(focused);
    else if (!atLogin)
        openPad(kIndexPageID, "", false);

    // The others in sidebar order, then any a group does not list.
    std::vector<std::string> later;
    auto add = [&](const std::string& id) {
        if (id != focused && id != kIndexPageID && std::find(later.begin(), later.end(), id) == later.end())
            later.push_back(id);
    };
    for (const auto& group : store_.workspaceInfos().workspaceGroups)
        if (group.workspaceID && store_.padCount(*group.workspaceID) > 0) add(*group.workspaceID);
    for (const auto& [id, pad] : store_.padInfos())
        add(pad.workspaceID);

    loadQueue_.start(std::move(later));
    if (atLogin)
        parts_.shell.rebuildTrackers();
    else
        parts_.slides.showWorkspace(prefs_.globalPrefs().currFocusedWorkspace);
}

void Workspaces::releasePads() { parts_.live.releaseAll(); }

void Workspaces::stop() {
    loadQueue_.stop();
    subPadStep_.cancel();
    subPadsToMake_.clear();
}

void Workspaces::makeWorkspacePads(const std::string& workspaceID) {
    std::vector<PadInfo> asleep;
    bool offloaded = false;
    for (const auto& [id, pad] : store_.padInfos()) {
        if (pad.workspaceID != workspaceID || parts_.live.pad(id)) continue;
        if (pad.isMainPad) {
            offloaded = pad.offloaded.value_or(false);
            asleep.insert(asleep.begin(), pad);
        } else {
            asleep.push_back(pad);
        }
    }
    // The sub pads one per idle turn: a workspace that brings many back must not hold up the start or a show.
    for (const auto& pad : asleep) {
        if (pad.isMainPad)
            makePadController(pad.padID, true);
        else if (!offloaded)
            subPadsToMake_.push_back(pad.padID);
    }
    scheduleSubPadStep();
}

void Workspaces::scheduleSubPadStep() {
    if (subPadsToMake_.empty() || subPadStep_.isPending()) return;
    subPadStep_ = parts_.scheduler.whenIdle([this, alive = alive_.watch()] {
        if (!alive.ended()) makeNextSubPad();
    });
}

void Workspaces::makeNextSubPad() {
    while (!subPadsToMake_.empty()) {
        const std::string padID = subPadsToMake_.front();
        subPadsToMake_.pop_front();
        // Closed, offloaded or made by another road meanwhile.
        const auto record = store_.padInfos().find(padID);
        if (record == store_.padInfos().end() || record->second.isMainPad || parts_.live.pad(padID)) continue;
        const auto main = store_.mainPad(record->second.workspaceID);
        if (!main || main->offloaded.value_or(false)) continue;
        const auto mainController = parts_.live.pad(main->padID);
        auto pad = makePadController(padID, false);
        if (pad && mainController && mainController->shown()) pad->show(true);
        break;
    }
    scheduleSubPadStep();
}

void Workspaces::trimStoredSubPads() {
    std::vector<std::string> workspaces;
    for (const auto& [id, pad] : store_.padInfos())
        if (std::find(workspaces.begin(), workspaces.end(), pad.workspaceID) == workspaces.end())
            workspaces.push_back(pad.workspaceID);
    for (const auto& workspaceID : workspaces)
        for (const auto& padID : subPadsPastBound(store_.padInfos(), workspaceID)) {
            log::info("Sub pad " + padID + " not restored: its workspace keeps at most " +
                      std::to_string(kMaxSubPadsPerWorkspace));
            store_.removePad(padID);
        }
}

void Workspaces::makeWorkspaceNow(const std::string& workspaceID) {
    if (workspaceID == kIndexPageID) {
        if (!store_.mainPad(kIndexPageID)) openPad(kIndexPageID, "", false);
        return;
    }
    if (loadQueue_.take(workspaceID)) makeWorkspacePads(workspaceID);
}

void Workspaces::pageLoadEnded(const std::string& padID) {
    if (loadQueue_.empty()) return;
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end()) return;
    if (record->second.workspaceID == prefs_.globalPrefs().currFocusedWorkspace) loadQueue_.release();
    loadQueue_.loaded(record->second.workspaceID);
}

// ---------------------------------------------------------------- opening and closing

std::shared_ptr<AppPad> Workspaces::openPad(const std::string& domainID, const std::string& address, bool show) {
    const NewPadFacts facts = parts_.recipes.newPad(domainID, address);
    if (opensInItsWorkspace(facts)) {
        const std::string mainPadID = store_.mainPad(facts.workspaceID)->padID;
        makeWorkspaceNow(facts.workspaceID);
        if (auto existing = parts_.live.pad(mainPadID)) {
            parts_.slides.showWorkspace(facts.workspaceID);
            return existing;
        }
    }
    const auto record = storeNewPad(domainID, address, facts);
    if (!record) return nullptr;
    auto controller = makePadController(record->padID, record->isMainPad);
    if (show) parts_.slides.showWorkspace(record->workspaceID);
    return controller;
}

void Workspaces::openHandedOver(const std::string& domainID, const std::string& address) {
    if (padsLoaded_) {
        openPad(domainID, address, true);
        return;
    }
    const NewPadFacts facts = parts_.recipes.newPad(domainID, address);
    if (!opensInItsWorkspace(facts) && !storeNewPad(domainID, address, facts)) return;
    prefs_.setCurrFocusedWorkspace(facts.workspaceID);
}

bool Workspaces::opensInItsWorkspace(const NewPadFacts& facts) const {
    const auto group = store_.workspaceGroup(facts.workspaceID);
    return group && group->workspaceID == facts.workspaceID && store_.mainPad(facts.workspaceID);
}

std::optional<PadInfo> Workspaces::storeNewPad(const std::string& domainID, const std::string& address,
                                               const NewPadFacts& facts) {
    PadInfo record;
    record.padID = newPadID();
    record.domainID = domainID;
    record.workspaceID = facts.workspaceID;
    record.isMainPad = store_.padCount(facts.workspaceID) == 0;
    record.padURL = address.empty() ? facts.initialURL : address;
    record.padOrigURL = record.padURL;
    record.padPosition = PadPosition(6);
    record.zoom = facts.defaultZoom;
    record.offloaded = false;
    if (!store_.addPad(record)) return std::nullopt;
    return record;
}

std::shared_ptr<AppPad> Workspaces::openSubPadController(const std::string& requestedOpenerID,
                                                         const std::string& domainID, const std::string& address,
                                                         std::optional<Rect> frame, PadContentMaker makeContent) {
    // The caller's text belongs to the opener's content.
    const std::string openerPadID = requestedOpenerID;
    const auto& records = store_.padInfos();
    const auto opener = records.find(openerPadID);
    // The opener's pad went while its page still ran: the window has nowhere to belong.
    if (opener == records.end()) return nullptr;
    const std::string openerWorkspace = opener->second.workspaceID;
    const double openerZoom = opener->second.zoom;
    const NewPadFacts facts = parts_.recipes.subPad(domainID, openerWorkspace, address);

    PadInfo record;
    record.padID = newPadID();
    record.domainID = domainID;
    record.workspaceID = facts.workspaceID.empty() ? openerWorkspace : facts.workspaceID;
    // Before the record joins: the queue would make it a second controller.
    if (loadQueue_.queued(record.workspaceID)) makeWorkspaceNow(record.workspaceID);
    record.isMainPad = store_.padCount(record.workspaceID) == 0;
    record.padURL = address;
    record.padOrigURL = record.padURL;
    record.padPosition = PadPosition(6);
    record.zoom = facts.defaultZoom;
    record.offloaded = false;
    if (!store_.addPad(record)) return nullptr;
    store_.setZoom(record.padID, openerZoom);

    // The engine gets the window only when the pad's content is the view made for it; a pad that shows the
    // address otherwise (a document) or could not be set up is no window of the page's, and nothing of it stays.
    bool contentMade = false;
    PadContentMaker make;
    if (makeContent)
        make = [&contentMade, &makeContent](const std::string& padID, const std::string& contentDomainID) {
            contentMade = true;
            return makeContent(padID, contentDomainID);
        };
    auto controller = makePadController(record.padID, record.isMainPad, std::move(make));
    if (makeContent && !contentMade) {
        log::info("The window a page asked for could not be made in pad " + record.padID + "; it is not kept");
        dropControllersOf({record.padID});
        store_.removePad(record.padID);
        return nullptr;
    }
    if (record.isMainPad) {
        parts_.slides.showWorkspace(record.workspaceID);
        return controller;
    }
    // Past the bound the oldest go; the new one is the newest. The pad whose page asks stays: its request is
    // still running.
    for (const auto& padID :
         subPadsPastBound(store_.padInfos(), record.workspaceID, kMaxSubPadsPerWorkspace, openerPadID))
        closePad(padID, false);
    if (frame) applyRequestedFrame(record.padID, *frame);
    if (controller && !controller->shown()) {
        controller->show(true);
        parts_.slides.clearWorkspaceBadge(record.workspaceID);
        parts_.slides.monitor().start();
    }
    return controller;
}

void Workspaces::applyRequestedFrame(const std::string& padID, const Rect& frame) {
    if (!frame.isFinite() || frame == Rect{}) return;
    // A main pad keeps its place at the edge.
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end() || record->second.isMainPad) return;
    const auto current = parts_.slides.currMainScreen();
    const auto screen = current ? current : parts_.screens.screenUnderMouse();
    const auto screenFrame = screen ? parts_.screens.screenFrame(*screen) : std::nullopt;
    // A size without a place (origin zero) is centred by the pad itself.
    const bool placed = frame.x != 0 || frame.y != 0;
    if (placed && (!screenFrame || !rects::intersects(frame, *screenFrame))) return;
    store_.setPadFrame(padID, frame);
    if (auto controller = parts_.live.pad(padID); controller && !controller->closed()) controller->applyFrame(false);
}

std::shared_ptr<AppPad> Workspaces::makePadController(const std::string& padID, bool isMainPad,
                                                      PadContentMaker makeContent) {
    auto outer = std::exchange(padInSetup_, padID);
    const bool outerClose = std::exchange(closeAfterSetup_, false);
    // The factory lists it before its set-up, which already looks it up.
    auto controller = padFactory_->makePad(padID, isMainPad, std::move(makeContent));
    padInSetup_ = std::move(outer);
    const bool closeNow = std::exchange(closeAfterSetup_, outerClose);
    if (controller && closeNow) {
        // After the caller's own steps, which still hold the controller.
        parts_.scheduler.post([this, alive = alive_.watch(), id = padID] {
            if (!alive.ended()) closePad(id, true);
        });
    }
    return controller;
}

void Workspaces::closePad(const std::string& requestedID, bool closeWorkspace) {
    // The caller's text may belong to the pad's own content, which goes with the pad.
    const std::string padID = requestedID;
    // A pad whose content asked to close while it was being set up (a stored "tavloren:close") closes as soon
    // as its set-up is over.
    if (padInSetup_ == padID) {
        closeAfterSetup_ = true;
        return;
    }
    auto controller = parts_.live.pad(padID);
    if (!controller) return;
    const auto& records = store_.padInfos();
    const auto record = records.find(padID);
    if (record == records.end()) return;
    if (closeWorkspace && controller->isMainPad()) {
        const std::string workspaceID = record->second.workspaceID; // the record goes while it runs
        this->closeWorkspace(workspaceID);
        return;
    }
    const std::string workspaceID = record->second.workspaceID;
    dropControllersOf({padID});
    store_.removePad(padID);
    parts_.hotKeys.releaseHotKeyOfClosedWorkspace(workspaceID);
}

void Workspaces::closeWorkspace(const std::string& closedID) {
    const std::string workspaceID = closedID; // a caller's text may live in a record removed below
    const auto next = parts_.slides.workspaceAfterClosing(workspaceID);
    loadQueue_.take(workspaceID);

    // Out of the list before the show, so the show neither hides nor slides them; a controller without a
    // record stays.
    const auto& records = store_.padInfos();
    const auto removed = parts_.live.takeIf([&](const AppPad& pad) {
        const auto record = records.find(pad.padID());
        return record != records.end() && record->second.workspaceID == workspaceID;
    });
    if (next) parts_.slides.showWorkspace(*next);
    for (const auto& controller : removed)
        if (!controller->closed()) controller->close();
    // The workspace's views are gone, so the engine no longer writes into its folder.
    parts_.traces.removeWebsiteData(workspaceID);
    parts_.slides.clearWorkspaceNotifications(workspaceID);
    parts_.slides.clearWorkspaceBadge(workspaceID);
    // Before the pads go: their removal redraws the sidebar without the workspace.
    parts_.traces.forgetWorkspaceIcons(workspaceID);
    store_.removePads(workspaceID);
    parts_.hotKeys.releaseHotKeyOfClosedWorkspace(workspaceID);
}

void Workspaces::setPadFullscreen(const std::string& padID, bool inFullscreen) {
    auto controller = parts_.live.pad(padID);
    if (!controller) return;
    const auto& records = store_.padInfos();
    const auto record = records.find(padID);
    if (record == records.end()) return;
    const std::string workspaceID = record->second.workspaceID;
    controller->setFullscreen(inFullscreen);
    store_.setInFullscreen(workspaceID, inFullscreen);
    if (inFullscreen) {
        parts_.slides.showWorkspace("");
        parts_.slides.slideOut();
    } else {
        parts_.slides.showWorkspace(workspaceID);
    }
}

void Workspaces::updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) {
    if (iconURL.empty()) return;
    const auto& records = store_.padInfos();
    const auto record = records.find(padID);
    if (record == records.end()) return;
    const PadInfo pad = record->second;
    store_.setPadIcon(padID, iconURL, primary);
    if (!pad.isMainPad) return;
    parts_.traces.loadWorkspaceIcon(pad.workspaceID, iconURL, primary, 1);
    // Fills the favourite's icon only while it has none; page data and files never reach the favourites. Nor
    // does a private workspace's icon: the index page would fetch it through the shared store and keep it.
    const auto prefs = store_.workspacePrefs(pad.workspaceID);
    const bool privateWorkspace = prefs && prefs->privateMode.value_or(false);
    if (iconURL.rfind("http", 0) == 0 && !privateWorkspace)
        parts_.favourites.updateFavoriteRecipe(pad.domainID, "", "", iconURL);
}

void Workspaces::dropControllersOf(const std::vector<std::string>& padIDs) {
    for (const auto& controller : parts_.live.take(padIDs))
        if (!controller->closed()) controller->close();
}

} // namespace tav
