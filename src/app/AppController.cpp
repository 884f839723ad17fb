#include "app/AppController.hpp"

#include "app/PadShortcut.hpp"
#include "app/SubPadBound.hpp"
#include "app/WorkspaceNavigator.hpp"

#include "pads/Rect.hpp"
#include "platform/JsString.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

namespace tav {

namespace {

// The whole text must be decimal digits naming a value that fits: no sign, no spaces, no trailing garbage.
std::optional<std::uint64_t> parseNoteID(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Seconds since 1970 as a plain real number ("1765700000.123456"), never in exponent form.
std::string secondsSince1970Text() {
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
}

std::string valueOr(const std::map<std::string, std::string>& entries, const std::string& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

std::string newPadID() {
    gchar* text = g_uuid_string_random();
    std::string id(text);
    g_free(text);
    return id;
}

} // namespace

AppController::AppController(AppControllerParts parts)
    : parts_(parts), store_(parts.store), missionControlObserver_(parts.missionControl),
      loadQueue_(parts.scheduler,
                 [this](const std::string& workspaceID) {
                     makeWorkspacePads(workspaceID);
                     // Made behind the shown workspace: as at a start that made every pad before the show.
                     for (const auto& pad : padsOfWorkspace(workspaceID))
                         if (pad->isMainPad() && (pad->shown() || pad->windowVisible())) pad->show(false);
                     const auto main = store_.mainPad(workspaceID);
                     return main && !main->offloaded.value_or(false) && padController(main->padID);
                 }),
      self_(std::make_shared<AppController*>(this)) {
    parts_.monitor.ignoreEvents = [this] { return ignoreOutsideEvents(); };
    parts_.monitor.loseFocusAction = [this] { loseFocusAction(); };
}

AppController::~AppController() {
    if (notifier_) notifier_->setActivationHandler(nullptr);
    parts_.monitor.ignoreEvents = nullptr;
    parts_.monitor.loseFocusAction = nullptr;
    monitorMissionControlTimer_.cancel();
}

std::shared_ptr<AppPad> AppController::padController(const std::string& padID) const {
    for (const auto& pad : pads_)
        if (pad->padID() == padID) return pad;
    return nullptr;
}

void AppController::setCurrMainScreen(std::optional<std::uint32_t> screenNumber) {
    currMainScreen_ = screenNumber;
    if (!screenNumber || *screenNumber == 0) return;
    const auto& stored = store_.globalPrefs().currScreenNumber;
    if (!stored || *stored != std::int64_t(*screenNumber)) store_.setCurrScreenNumber(*screenNumber);
}

// ---------------------------------------------------------------- start-up

void AppController::start() {
    auto& steps = parts_.steps;
    store_.defaults().setData("NSInitialToolTipDelay", "50");
    steps.setupUpdates();
    steps.loadRecipes();
    const bool firstLaunch = store_.load();
    parts_.shell.rebuildTrackers();
    steps.refreshDarkTheme();
    steps.registerExternalCommands();
    steps.startReporting();
    parts_.shell.updateStatusItem();
    steps.buildOpacityMenu();
    restoreMainScreen();
    loadPads();
    steps.addObservers();
    registerAllHotKeys();
    if (firstLaunch) {
        if (parts_.screens.dockOrientation() == std::optional<std::string>("right")) {
            auto position = store_.globalPrefs().mainPosition.rawValue;
            position = (position & ~(PadPosition::left | PadPosition::right)) | PadPosition::left;
            store_.setMainPosition(PadPosition(position));
        }
        showWorkspace(kIndexPageID);
    }
    steps.sendLaunchSignal();
    initialized_ = true;
    steps.pruneUnusedDataStores();
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.post([weak] {
        if (auto self = weak.lock()) (*self)->parts_.steps.startUpdateChecks();
    });
}

void AppController::restoreMainScreen() {
    if (currMainScreen_) return;
    const auto& stored = store_.globalPrefs().currScreenNumber;
    if (stored && *stored != 0) {
        for (auto number : parts_.screens.screenNumbers()) {
            if (std::int64_t(number) == *stored) {
                setCurrMainScreen(number);
                return;
            }
        }
    }
    setCurrMainScreen(parts_.screens.screenUnderMouse());
}

void AppController::loadPads() {
    const bool atLogin = parts_.steps.isJustLoggedIn();
    if (atLogin) store_.setMainState(PadState::Minimized);
    store_.removePads(kIndexPageID);
    trimStoredSubPads();

    for (const auto& [id, pad] : store_.padInfos())
        parts_.recipes.prepare(pad.domainID, pad.padOrigURL.value_or(""));

    // What showWorkspace will show: the focused workspace, or the index page when it has no main pad.
    std::string focused = store_.globalPrefs().currFocusedWorkspace;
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

    store_.reconcileWorkspaces();
    parts_.shell.refreshSidebarIcons();
    refreshStatusImage();
    loadQueue_.start(std::move(later));
    if (atLogin)
        parts_.shell.rebuildTrackers();
    else
        showWorkspace(store_.globalPrefs().currFocusedWorkspace);
}

void AppController::releasePads() {
    // Out of the list before it goes: its teardown may still ask the controller about pads.
    while (!pads_.empty()) {
        auto last = std::move(pads_.back());
        pads_.pop_back();
        last.reset();
    }
}

void AppController::makeWorkspacePads(const std::string& workspaceID) {
    std::vector<PadInfo> asleep;
    bool offloaded = false;
    for (const auto& [id, pad] : store_.padInfos()) {
        if (pad.workspaceID != workspaceID || padController(id)) continue;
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

void AppController::scheduleSubPadStep() {
    if (subPadsToMake_.empty() || subPadStep_.isPending()) return;
    std::weak_ptr<AppController*> weak = self_;
    subPadStep_ = parts_.scheduler.whenIdle([weak] {
        if (auto self = weak.lock()) (*self)->makeNextSubPad();
    });
}

void AppController::makeNextSubPad() {
    while (!subPadsToMake_.empty()) {
        const std::string padID = subPadsToMake_.front();
        subPadsToMake_.pop_front();
        // Closed, offloaded or made by another road meanwhile.
        const auto record = store_.padInfos().find(padID);
        if (record == store_.padInfos().end() || record->second.isMainPad || padController(padID)) continue;
        const auto main = store_.mainPad(record->second.workspaceID);
        if (!main || main->offloaded.value_or(false)) continue;
        const auto mainController = padController(main->padID);
        auto pad = makePadController(padID, false);
        if (pad && mainController && mainController->shown()) pad->show(true);
        break;
    }
    scheduleSubPadStep();
}

void AppController::trimStoredSubPads() {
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

void AppController::makeWorkspaceNow(const std::string& workspaceID) {
    if (workspaceID == kIndexPageID) {
        if (!store_.mainPad(kIndexPageID)) openPad(kIndexPageID, "", false);
        return;
    }
    if (loadQueue_.take(workspaceID)) makeWorkspacePads(workspaceID);
}

void AppController::pageLoadEnded(const std::string& padID) {
    if (loadQueue_.empty()) return;
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end()) return;
    if (record->second.workspaceID == store_.globalPrefs().currFocusedWorkspace) loadQueue_.release();
    loadQueue_.loaded(record->second.workspaceID);
}

void AppController::terminate() {
    loadQueue_.stop();
    subPadStep_.cancel();
    subPadsToMake_.clear();
    store_.savePadInfos();
    parts_.steps.removeObservers();
    unregisterAllHotKeys();
}

// ---------------------------------------------------------------- opening and closing

std::shared_ptr<AppPad> AppController::openPad(const std::string& domainID, const std::string& address, bool show) {
    const NewPadFacts facts = parts_.recipes.newPad(domainID, address);
    const auto group = store_.workspaceGroup(facts.workspaceID);
    if (group && group->workspaceID == facts.workspaceID) {
        if (auto main = store_.mainPad(facts.workspaceID)) {
            makeWorkspaceNow(facts.workspaceID);
            if (auto existing = padController(main->padID)) {
                showWorkspace(facts.workspaceID);
                return existing;
            }
        }
    }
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
    if (!store_.addPad(record)) return nullptr;
    auto controller = makePadController(record.padID, record.isMainPad);
    if (show) showWorkspace(record.workspaceID);
    return controller;
}

std::shared_ptr<AppPad> AppController::openSubPad(const std::string& openerPadID, const std::string& domainID,
                                                  const std::string& address, std::optional<Rect> frame,
                                                  PadContentMaker makeContent) {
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

    auto controller = makePadController(record.padID, record.isMainPad, std::move(makeContent));
    if (record.isMainPad) {
        showWorkspace(record.workspaceID);
        return controller;
    }
    // Past the bound the oldest go; the new one is the newest.
    for (const auto& padID : subPadsPastBound(store_.padInfos(), record.workspaceID))
        closePad(padID, false);
    if (frame) applyRequestedFrame(record.padID, *frame);
    if (controller && !controller->shown()) {
        controller->show(true);
        clearWorkspaceBadge(record.workspaceID);
        startFocusMonitor();
    }
    return controller;
}

void AppController::applyRequestedFrame(const std::string& padID, const Rect& frame) {
    if (!frame.isFinite() || frame == Rect{}) return;
    // A main pad keeps its place at the edge.
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end() || record->second.isMainPad) return;
    const auto screen = currMainScreen_ ? currMainScreen_ : parts_.screens.screenUnderMouse();
    const auto screenFrame = screen ? parts_.screens.screenFrame(*screen) : std::nullopt;
    // A size without a place (origin zero) is centred by the pad itself.
    const bool placed = frame.x != 0 || frame.y != 0;
    if (placed && (!screenFrame || !rects::intersects(frame, *screenFrame))) return;
    store_.setPadFrame(padID, frame);
    if (auto controller = padController(padID); controller && !controller->closed()) controller->applyFrame(false);
}

std::shared_ptr<AppPad> AppController::makePadController(const std::string& padID, bool isMainPad,
                                                         PadContentMaker makeContent) {
    auto outer = std::exchange(padInSetup_, padID);
    const bool outerClose = std::exchange(closeAfterSetup_, false);
    auto controller = parts_.padFactory.makePad(padID, isMainPad, std::move(makeContent));
    padInSetup_ = std::move(outer);
    const bool closeNow = std::exchange(closeAfterSetup_, outerClose);
    if (controller) pads_.push_back(controller);
    if (controller && closeNow) {
        // After the caller's own steps, which still hold the controller.
        std::weak_ptr<AppController*> weak = self_;
        parts_.scheduler.post([weak, id = padID] {
            if (auto self = weak.lock()) (*self)->closePad(id, true);
        });
    }
    return controller;
}

void AppController::closePad(const std::string& requestedID, bool closeWorkspace) {
    // The caller's text may belong to the pad's own content, which goes with the pad.
    const std::string padID = requestedID;
    auto controller = padController(padID);
    // A pad whose content asked to close while it was being set up (a stored "tavloren:close") closes as soon
    // as it is listed.
    if (!controller && padInSetup_ == padID) closeAfterSetup_ = true;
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
    store_.reconcileWorkspaces();
    releaseHotKeyOfClosedWorkspace(workspaceID);
    parts_.shell.refreshSidebarIcons();
}

void AppController::closeWorkspace(const std::string& closedID) {
    const std::string workspaceID = closedID; // a caller's text may live in a record removed below
    const std::string next = workspaceAfterClosing(workspaceID);
    loadQueue_.take(workspaceID);

    // Out of the list before the show, so the show neither hides nor slides them; a controller without a
    // record stays.
    std::vector<std::shared_ptr<AppPad>> removed;
    const auto& records = store_.padInfos();
    for (auto it = pads_.begin(); it != pads_.end();) {
        const auto record = records.find((*it)->padID());
        if (record != records.end() && record->second.workspaceID == workspaceID) {
            removed.push_back(*it);
            it = pads_.erase(it);
        } else {
            ++it;
        }
    }
    showWorkspace(next);
    for (const auto& controller : removed)
        if (!controller->closed()) controller->close();
    // The workspace's views are gone, so the engine no longer writes into its folder.
    parts_.shell.removeWorkspaceData(workspaceID);
    clearWorkspaceNotifications(workspaceID);
    clearWorkspaceBadge(workspaceID);
    store_.removePads(workspaceID);
    store_.reconcileWorkspaces();
    releaseHotKeyOfClosedWorkspace(workspaceID);
    parts_.shell.forgetWorkspaceIcons(workspaceID);
    parts_.shell.refreshSidebarIcons();
}

void AppController::setPadFullscreen(const std::string& padID, bool inFullscreen) {
    auto controller = padController(padID);
    if (!controller) return;
    const auto& records = store_.padInfos();
    const auto record = records.find(padID);
    if (record == records.end()) return;
    const std::string workspaceID = record->second.workspaceID;
    controller->setFullscreen(inFullscreen);
    store_.setInFullscreen(workspaceID, inFullscreen);
    if (inFullscreen) {
        showWorkspace("");
        slideOut();
    } else {
        showWorkspace(workspaceID);
    }
}

void AppController::updatePadInfo(const std::string& padID, const std::string& iconURL, bool primary) {
    if (iconURL.empty()) return;
    const auto& records = store_.padInfos();
    const auto record = records.find(padID);
    if (record == records.end()) return;
    const PadInfo pad = record->second;
    store_.setPadIcon(padID, iconURL, primary);
    if (!pad.isMainPad) return;
    parts_.shell.loadWorkspaceIcon(pad.workspaceID, iconURL, primary, 1);
    // Fills the favourite's icon only while it has none; page data and files never reach the favourites. Nor
    // does a private workspace's icon: the index page would fetch it through the shared store and keep it.
    const auto prefs = store_.workspacePrefs(pad.workspaceID);
    const bool privateWorkspace = prefs && prefs->privateMode.value_or(false);
    if (iconURL.rfind("http", 0) == 0 && !privateWorkspace) updateFavoriteRecipe(pad.domainID, "", "", iconURL);
    refreshSidebarIcon(pad.workspaceID);
}

// ---------------------------------------------------------------- offloading and moving pads

bool AppController::setWorkspaceOffloaded(const std::string& requestedID) {
    if (requestedID.empty()) return false;
    const std::string workspaceID = requestedID; // a caller's text may live in a record changed below
    makeWorkspaceNow(workspaceID);
    std::vector<std::shared_ptr<AppPad>> collected;
    bool wasOffloaded = false;
    for (const auto& pad : pads_) {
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
            if (record.workspaceID == workspaceID && !padController(id)) asleep.push_back(record);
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
        parts_.shell.releaseWorkspaceMemory(workspaceID);
    }
    clearWorkspaceNotifications(workspaceID);
    clearWorkspaceBadge(workspaceID);
    parts_.shell.refreshSidebarIcons();
    return !wasOffloaded;
}

void AppController::turnIntoMainPad(const std::string& padID) {
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.post([weak, padID] {
        if (auto self = weak.lock()) (*self)->turnIntoMainPadNow(padID);
    });
}

void AppController::turnIntoMainPadNow(const std::string& padID) {
    const auto found = std::find_if(pads_.begin(), pads_.end(), [&](const auto& pad) { return pad->padID() == padID; });
    if (found == pads_.end() || (*found)->closed()) return;
    const std::size_t index = std::size_t(found - pads_.begin());
    const auto recordIt = store_.padInfos().find(padID);
    if (recordIt == store_.padInfos().end()) return;
    const PadInfo record = recordIt->second;
    const auto formerPrefs = store_.workspacePrefs(record.workspaceID);
    if (!formerPrefs || record.isMainPad) return;

    const OwnWorkspaceFacts facts = parts_.recipes.ownWorkspace(record.domainID, record.padURL);
    store_.setIsMainPad(padID, true);
    store_.setHideOnBlur(padID, true);
    store_.setDomainID(padID, facts.domainID);
    store_.setWorkspaceID(padID, facts.workspaceID);
    store_.reconcileWorkspaces();

    // The new workspace's icon stands right under the one the pad came from.
    const auto& groups = store_.workspaceInfos().workspaceGroups;
    auto position = [&](const std::string& id) {
        return std::find_if(groups.begin(), groups.end(), [&](const WorkspaceGroup& g) { return g.workspaceID == id; });
    };
    const auto former = position(record.workspaceID), fresh = position(facts.workspaceID);
    if (former != groups.end() && fresh != groups.end()) {
        const std::size_t formerIndex = std::size_t(former - groups.begin());
        const std::size_t freshIndex = std::size_t(fresh - groups.begin());
        store_.moveWorkspaceGroup(facts.workspaceID, freshIndex > formerIndex ? formerIndex + 1 : formerIndex);
    }

    if (auto controller = replaceController(index, true, true)) controller->injectPadIdentity();
    parts_.shell.loadWorkspaceIcon(facts.workspaceID, record.padPrimaryIcon, true, 1);
    parts_.shell.loadWorkspaceIcon(facts.workspaceID, record.padSecondaryIcon, false, 0);
    store_.reconcileWorkspaces();
    if (formerPrefs->privateMode.value_or(false)) setPrivateMode(facts.workspaceID, true);
    showWorkspace(facts.workspaceID);
}

std::shared_ptr<AppPad> AppController::replaceController(std::size_t index, bool isMainPad, bool keepErrored) {
    const auto old = pads_[index];
    auto fresh = parts_.padFactory.adoptPad(*old, isMainPad);
    if (!fresh) return nullptr;
    fresh->setLoadState(old->loaded(), keepErrored ? old->errored() : fresh->errored());
    pads_[index] = fresh;
    // Its window no longer holds the page, so closing it leaves the page running.
    old->close();
    return fresh;
}

void AppController::padURLChanged(const std::string& padID, const std::string& url) {
    const auto controller = padController(padID);
    if (!controller) return;
    store_.setPadURL(padID, url);
    const auto recordIt = store_.padInfos().find(padID);
    if (recordIt == store_.padInfos().end()) return;
    const PadInfo record = recordIt->second;
    const std::string target = parts_.recipes.workspaceOfAddress(record.domainID, record.workspaceID, url);
    if (target.empty() || target == record.workspaceID) return;

    store_.setWorkspaceID(padID, target);
    store_.setPadIcon(padID, "", false);
    if (store_.padCount(target) >= 2) {
        closePad(padID, false);
    } else {
        if (!record.isMainPad) {
            store_.setIsMainPad(padID, true);
            store_.setHideOnBlur(padID, true);
            const auto index = std::size_t(std::find(pads_.begin(), pads_.end(), controller) - pads_.begin());
            if (auto fresh = replaceController(index, true, false)) fresh->show(true);
        }
        if (store_.padCount(record.workspaceID) == 0) {
            store_.renameWorkspace(record.workspaceID, target);
            parts_.shell.renameWorkspace(record.workspaceID, target);
            // The shortcut follows its settings to the new id.
            registerHotKey(record.workspaceID);
            registerHotKey(target);
        }
    }
    // A new workspace needs its preferences before it can be shown.
    store_.reconcileWorkspaces();
    showWorkspace(target);
    store_.reconcileWorkspaces();
    parts_.shell.refreshSidebarIcons();
}

// A closed workspace's combination is free again, for another workspace or another program.
void AppController::releaseHotKeyOfClosedWorkspace(const std::string& workspaceID) {
    if (workspaceID.empty() || store_.workspacePrefs(workspaceID)) return;
    if (workspaceHotKeys_.erase(workspaceID)) parts_.hotKeys.unregisterHotKey(hotKeyPrefix + workspaceID);
}

void AppController::dropControllersOf(const std::vector<std::string>& padIDs) {
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (std::find(padIDs.begin(), padIDs.end(), (*it)->padID()) != padIDs.end()) {
            auto controller = *it;
            it = pads_.erase(it);
            if (!controller->closed()) controller->close();
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- showing and sliding

void AppController::showWorkspace(const std::string& requestedID) {
    pauseTransiencyMonitor(showPauseSeconds);
    std::string workspaceID = requestedID.empty() ? std::string(kIndexPageID) : requestedID;

    if (!store_.mainPad(workspaceID)) {
        // The records go, and so do their controllers, or their windows would stay with nothing to close them.
        std::vector<std::string> orphans;
        for (const auto& [id, pad] : store_.padInfos())
            if (pad.workspaceID == workspaceID) orphans.push_back(id);
        store_.removePads(workspaceID);
        dropControllersOf(orphans);
        workspaceID = kIndexPageID;
    }
    makeWorkspaceNow(workspaceID);

    const auto& runtime = store_.workspaceRuntimeInfos();
    if (auto it = runtime.find(workspaceID); it != runtime.end() && it->second.inFullscreen) return;

    // Controllers may be dropped by the calls below; walk a copy.
    const auto controllers = pads_;
    for (const auto& controller : controllers) {
        if (controller->closed()) continue;
        const auto& records = store_.padInfos();
        auto record = records.find(controller->padID());
        if (record == records.end()) continue;
        const PadInfo info = record->second;
        const auto prefs = store_.workspacePrefs(info.workspaceID);
        if (!prefs) continue;

        if (info.workspaceID == workspaceID) {
            if (!controller->shown()) controller->show(true);
            if ((!controller->loaded() && controller->errored()) || prefs->autoRefresh.value_or(false))
                controller->reload();
            if (controller->isMainPad()) {
                scheduleNotesClearing(workspaceID);
                store_.runtimeInfo(workspaceID).badge.reset();
                refreshSidebarIcon(workspaceID);
                refreshStatusImage();
                controller->slideIn(true);
                store_.setCurrFocusedWorkspace(workspaceID);
            }
        } else if ((controller->shown() || controller->windowVisible()) && controller->isMainPad()) {
            scheduleNotesClearing(info.workspaceID);
            store_.setBadge(info.workspaceID, 0);
            refreshSidebarIcon(info.workspaceID);
            refreshStatusImage();
            controller->show(false);
        }
    }
    startFocusMonitor();
    parts_.shell.refreshSidebarIcons();
}

void AppController::scheduleNotesClearing(const std::string& workspaceID) {
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.schedule(clearNotesDelaySeconds, [weak, workspaceID] {
        if (auto self = weak.lock()) (*self)->clearWorkspaceNotifications(workspaceID);
    });
}

void AppController::slideInCurrentWorkspace() {
    std::string workspaceID = store_.globalPrefs().currFocusedWorkspace;
    const auto& runtime = store_.workspaceRuntimeInfos();
    if (auto it = runtime.find(workspaceID); it != runtime.end() && it->second.inFullscreen)
        workspaceID = nextWorkspace(workspaceID);
    showWorkspace(workspaceID);
}

void AppController::showWorkspaceNumber(int number) {
    const std::string id = workspaces::workspaceNumber(store_.workspaceInfos().workspaceGroups, number);
    if (!id.empty()) showWorkspace(id);
}

void AppController::slideOut() {
    if (freeze) return;
    for (const auto& controller : pads_) {
        if (controller->closed() || !controller->isMainPad() || !controller->shown()) continue;
        if (store_.globalPrefs().mainState != PadState::Minimized) {
            auto keep = controller;
            // Written when the slide ends, not before its first frame.
            auto hold = store_.holdSaves();
            store_.setMainState(PadState::Minimized);
            keep->slide(true);
            parts_.shell.setSidebarShown(false);
            parts_.shell.showTrackers();
            keep->updateMute();
        }
        break;
    }
    if (store_.globalPrefs().mainState == PadState::Minimized) parts_.monitor.remove();
}

std::string AppController::previousWorkspace(const std::string& workspaceID) const {
    return workspaces::previousWorkspace(store_.workspaceInfos().workspaceGroups, store_.workspaceRuntimeInfos(),
                                         workspaceID);
}

std::string AppController::nextWorkspace(const std::string& workspaceID) const {
    return workspaces::nextWorkspace(store_.workspaceInfos().workspaceGroups, store_.workspaceRuntimeInfos(),
                                     workspaceID);
}

std::string AppController::workspaceAfterClosing(const std::string& workspaceID) const {
    if (workspaceID != store_.globalPrefs().currFocusedWorkspace) return {};
    if (auto previous = previousWorkspace(workspaceID); previous != workspaceID) return previous;
    if (auto next = nextWorkspace(workspaceID); next != workspaceID) return next;
    return {};
}

void AppController::clearWorkspaceNotifications(const std::string& workspaceID) {
    parts_.notes.removeAll(workspaceID);
    if (auto main = store_.mainPad(workspaceID)) {
        if (parts_.shell.notificationsListPadID() == main->padID) parts_.shell.clearNotificationsList();
    }
    refreshSidebarIcon(workspaceID);
    refreshStatusImage();
}

void AppController::clearWorkspaceBadge(const std::string& workspaceID) {
    store_.runtimeInfo(workspaceID).badge.reset();
    refreshSidebarIcon(workspaceID);
    refreshStatusImage();
}

void AppController::refreshSidebarIcon(const std::string& workspaceID) { parts_.shell.refreshSidebarIcon(workspaceID); }

void AppController::refreshStatusImage() { parts_.shell.refreshStatusImage(); }

// ---------------------------------------------------------------- web notifications

void AppController::setNotifier(Notifier* notifier, NotificationImageSource imageFor) {
    if (notifier_) notifier_->setActivationHandler(nullptr);
    notifier_ = notifier;
    notificationImage_ = std::move(imageFor);
    if (!notifier_) return;
    std::weak_ptr<AppController*> weak = self_;
    notifier_->setActivationHandler([weak](const std::string& key, const std::map<std::string, std::string>& info) {
        if (auto self = weak.lock()) (*self)->didActivateNotification(key, info);
    });
}

void AppController::receiveWebNotification(const NotificationInfo& note) {
    if (initialized_) takeWebNotification(note);
}

void AppController::takeWebNotification(const NotificationInfo& note) {
    if (!parts_.notes.add(note)) return;
    const auto main = store_.mainPad(note.workspaceID);
    if (!main) return;
    parts_.shell.refreshSidebarIcons();
    refreshStatusImage();
    if (parts_.shell.notificationsListPadID() == main->padID) {
        parts_.shell.reloadNotificationsList();
        return;
    }
    const auto prefs = store_.workspacePrefs(note.workspaceID);
    if (!prefs || prefs->badgeOnly) return;
    deliverUserNotification(note.workspaceID, note.id);
}

void AppController::deliverUserNotification(const std::string& workspaceID, std::uint64_t id) {
    const auto note = parts_.notes.note(workspaceID, id, false);
    if (!note || !notifier_) return;
    DesktopNotification notification;
    notification.identifier = note->workspaceID + "_" + secondsSince1970Text();
    notification.title = note->title;
    notification.body = note->body;
    // A page that posts in bursts shows one bubble per workspace, its latest; the badge still counts each.
    notification.group = note->workspaceID;
    if (notificationImage_) notification.image = notificationImage_(note->workspaceID);
    // All that leads a click back to its page.
    notification.userInfo = {
        {"workspaceID", note->workspaceID},
        {"id", std::to_string(note->id)},
        {"isShim", note->shim ? "true" : "false"},
        {"origin", note->origin},
        {"type", std::to_string(note->type)},
        {"tabHash", std::to_string(note->hash)},
        {"tag", note->tag},
    };
    notifier_->deliver(notification);
}

void AppController::didActivateNotification(const std::string& key,
                                            const std::map<std::string, std::string>& userInfo) {
    followNotificationClick(userInfo);
    // Whatever the click led to, the clicked notification goes.
    if (notifier_) notifier_->remove(key);
}

void AppController::followNotificationClick(const std::map<std::string, std::string>& userInfo) {
    const auto workspace = userInfo.find("workspaceID");
    if (workspace == userInfo.end()) return;
    const std::string workspaceID = workspace->second;
    const auto main = store_.mainPad(workspaceID);
    if (!main) return;

    // The bubble belongs to another client, so the click on it already counted as an outside click.
    cancelLoseFocusAction();
    startFocusMonitor();

    const auto id = parseNoteID(valueOr(userInfo, "id"));
    if (!id) return;
    const bool isShim = valueOr(userInfo, "isShim") == "true";

    const auto controller = padController(main->padID);
    if (parts_.notes.note(workspaceID, *id, false) && controller && !controller->closed()) {
        controller->notificationClicked(*id, isShim);
        if (const auto index = parts_.notes.remove(workspaceID, *id)) {
            if (parts_.shell.notificationsListPadID() == main->padID) parts_.shell.removeNotificationsListItem(*index);
            parts_.shell.refreshSidebarIcons();
            refreshStatusImage();
        }
    }
    showWorkspace(workspaceID);
}

// ---------------------------------------------------------------- click outside

void AppController::startFocusMonitor() { parts_.monitor.start(); }
void AppController::cancelLoseFocusAction() { parts_.monitor.cancelLoseFocusAction(); }
void AppController::scheduleLoseFocusAction() { parts_.monitor.scheduleLoseFocusAction(); }
void AppController::pauseTransiencyMonitor(double seconds) { parts_.monitor.pause(seconds); }
void AppController::resumeTransiencyMonitor(double seconds) { parts_.monitor.resume(seconds); }

void AppController::loseFocusAction() {
    // With the preference off the fired timer stays in its field.
    if (!store_.globalPrefs().autoSlideOut) return;
    slideOut();
    parts_.monitor.clearLoseFocusTimer();
}

bool AppController::ignoreOutsideEvents() const {
    std::string workspaceID = store_.globalPrefs().currFocusedWorkspace;
    if (workspaceID.empty()) workspaceID = kIndexPageID;
    const auto main = store_.mainPad(workspaceID);
    if (!main) return true;
    const auto controller = padController(main->padID);
    if (!controller || !controller->isMainPad() || controller->closed()) return true;
    return controller->hasAttachedSheet();
}

// ---------------------------------------------------------------- global shortcuts

void AppController::registerAllHotKeys() {
    registerHotKey("");
    for (const auto& [workspaceID, prefs] : store_.workspaceInfos().workspacePrefs)
        registerHotKey(workspaceID);
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

void AppController::registerHotKey(const std::string& workspaceID) {
    if (workspaceHotKeys_.erase(workspaceID)) parts_.hotKeys.unregisterHotKey(hotKeyPrefix + workspaceID);
    std::vector<std::int64_t> combo;
    if (workspaceID.empty())
        combo = store_.globalPrefs().shortcutCombo;
    else if (const auto prefs = store_.workspacePrefs(workspaceID))
        combo = prefs->shortcutCombo;
    if (combo.size() != 2) return;
    // Stored numbers are outside input: one that does not fit is no key rather than another key.
    if (combo[0] < 0 || combo[0] > 0xFFFF || combo[1] < 0 || combo[1] > 0xFFFFFFFF) return;
    const HotKeyCombination combination{int(combo[0]), std::uint32_t(combo[1])};
    if (!HotKeyService::isRegistrable(combination)) return;
    std::weak_ptr<AppController*> weak = self_;
    const bool registered = parts_.hotKeys.registerHotKey(hotKeyPrefix + workspaceID, combination, [weak, workspaceID] {
        if (auto self = weak.lock()) (*self)->handleHotKey(workspaceID);
    });
    if (registered)
        workspaceHotKeys_[workspaceID] = combination;
    else
        log::warning("The keyboard shortcut of " + (workspaceID.empty() ? std::string("the pads") : workspaceID) +
                     " is taken by another shortcut or program; it stays off");
}

void AppController::unregisterAllHotKeys() {
    for (const auto& [workspaceID, combination] : workspaceHotKeys_)
        parts_.hotKeys.unregisterHotKey(hotKeyPrefix + workspaceID);
}

void AppController::handleHotKey(const std::string& workspaceID) {
    const auto& prefs = store_.globalPrefs();
    if (prefs.mainState == PadState::Minimized) {
        if (prefs.multiScreenBehaviorOrDefault() == MultiScreenBehavior::followMouse)
            setCurrMainScreen(parts_.screens.screenUnderMouse());
        if (workspaceID.empty())
            slideInCurrentWorkspace();
        else
            showWorkspace(workspaceID);
        return;
    }
    if (workspaceID.empty() || workspaceID == prefs.currFocusedWorkspace)
        slideOut();
    else
        showWorkspace(workspaceID);
}

bool AppController::handlePadShortcut(const PadKeyEvent& event) {
    if (store_.globalPrefs().mainState != PadState::Normal) return false;
    const PadShortcut shortcut = padShortcut(event);
    const std::string& focused = store_.globalPrefs().currFocusedWorkspace;
    auto moveTo = [this](std::int64_t side) {
        const auto position = store_.globalPrefs().mainPosition.rawValue;
        if (position & side) {
            slideOut();
            return;
        }
        store_.setMainPosition(PadPosition((position & ~(PadPosition::left | PadPosition::right)) | side));
        slideInCurrentWorkspace();
    };
    switch (shortcut.kind) {
    case PadShortcut::Kind::none:
        return false;
    case PadShortcut::Kind::workspaceNumber:
        showWorkspaceNumber(shortcut.number);
        break;
    case PadShortcut::Kind::indexPage:
        showWorkspace(kIndexPageID);
        break;
    case PadShortcut::Kind::nextWorkspace:
        showWorkspace(nextWorkspace(focused));
        break;
    case PadShortcut::Kind::previousWorkspace:
        showWorkspace(previousWorkspace(focused));
        break;
    case PadShortcut::Kind::moveRight:
        moveTo(PadPosition::right);
        break;
    case PadShortcut::Kind::moveLeft:
        moveTo(PadPosition::left);
        break;
    }
    return true;
}

HotKeyConflict AppController::hotKeyConflict(const std::string& workspaceID, HotKeyCombination combination) const {
    for (const auto& [id, held] : workspaceHotKeys_)
        if (id != workspaceID && held == combination) return HotKeyConflict::heldByUs;
    return parts_.hotKeys.isAvailable(combination) ? HotKeyConflict::none : HotKeyConflict::heldElsewhere;
}

// ---------------------------------------------------------------- favourites

void AppController::addFavoriteRecipe(const std::string& domainID, const std::string& url) {
    if (store_.addFavRecipe(domainID, url)) tellIndexPage("e.needAdd = true; e.domainID = ", domainID);
}

void AppController::removeFavoriteRecipe(const std::string& domainID) {
    store_.removeFavRecipe(domainID);
    tellIndexPage("e.needDelete = true; e.domainID = ", domainID);
}

bool AppController::updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                                         const std::string& icon) {
    const auto update = store_.updateFavRecipe(domainID, title, url, icon);
    if (update != DataStore::FavUpdate::changed) return update != DataStore::FavUpdate::refused;
    if (!title.empty()) parts_.recipes.setCachedTitle(domainID, title);
    tellIndexPage("e.needUpdate = true; e.domainID = ", domainID);
    return true;
}

void AppController::tellIndexPage(const std::string& what, const std::string& domainID) {
    injectIndexPagePrefs(what + jsStringLiteral(domainID) + ";");
}

void AppController::injectIndexPagePrefs(const std::string& extraScript) {
    auto index = padController(store_.indexPagePadID());
    if (!index || index->closed()) return;
    index->injectIndexPagePrefs(extraScript);
}

// ---- settings whose change the live pads follow at once

void AppController::setPadTriggerPlace(PadTriggerPlace place) {
    store_.setPadTriggerPlace(place);
    const auto main = std::find_if(pads_.begin(), pads_.end(),
                                   [](const auto& pad) { return pad->isMainPad() && pad->shown() && !pad->closed(); });
    if (main != pads_.end()) (*main)->layoutPad(false);
    refreshStatusImage();
    parts_.shell.refreshSidebarIcons();
    // Also while slid out: resting on the new place must slide the pads in.
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

template <class F> void AppController::changeWorkspacePrefs(const std::string& workspaceID, F&& change) {
    auto prefs = store_.workspacePrefs(workspaceID);
    if (prefs) {
        change(*prefs);
        if (store_.setWorkspacePrefs(*prefs)) return;
    }
    store_.saveWorkspaceInfos();
}

std::vector<std::shared_ptr<AppPad>> AppController::padsOfWorkspace(const std::string& workspaceID) const {
    std::vector<std::shared_ptr<AppPad>> found;
    for (const auto& pad : pads_) {
        const auto record = store_.padInfos().find(pad->padID());
        if (record != store_.padInfos().end() && record->second.workspaceID == workspaceID && !pad->closed())
            found.push_back(pad);
    }
    return found;
}

void AppController::setPlaySound(const std::string& workspaceID, bool playSound) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.playSound = playSound; });
    for (const auto& pad : padsOfWorkspace(workspaceID))
        pad->updateMute();
}

void AppController::setBadgeOnly(const std::string& workspaceID, bool badgeOnly) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.badgeOnly = badgeOnly; });
    // Delivery reads the flag, so switching to badges only needs nothing more.
    if (badgeOnly) return;
    for (const auto& pad : padsOfWorkspace(workspaceID))
        pad->requestNotificationPermission();
}

void AppController::setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.userAgent = userAgent; });
    for (const auto& pad : padsOfWorkspace(workspaceID))
        pad->reload();
}

void AppController::setPrivateMode(const std::string& workspaceID, bool privateMode) {
    changeWorkspacePrefs(workspaceID, [&](WorkspacePrefs& p) { p.privateMode = privateMode; });
    for (const auto& pad : padsOfWorkspace(workspaceID)) {
        const auto record = store_.padInfos().find(pad->padID());
        if (!record->second.offloaded.value_or(false)) pad->restart();
    }
    if (privateMode) return;
    // Pages closing their content may still write for a moment; and a quick switch back on keeps the data.
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.schedule(privateDataRemovalDelaySeconds, [weak, workspaceID] {
        const auto self = weak.lock();
        if (!self) return;
        const auto prefs = (*self)->store_.workspacePrefs(workspaceID);
        if (prefs && prefs->privateMode.value_or(false)) return;
        (*self)->parts_.shell.removePrivateWebsiteData(workspaceID);
    });
}

bool AppController::answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                                     std::map<std::string, bool> WorkspacePrefs::*field, const PermissionReply& reply) {
    const auto record = store_.padInfos().find(padID);
    if (record == store_.padInfos().end()) return false;
    // Kept for the asking origin only: another site the pad shows later is asked again.
    if (!origin.empty())
        changeWorkspacePrefs(record->second.workspaceID, [&](WorkspacePrefs& p) { (p.*field)[origin] = allowed; });
    if (reply) reply(allowed);
    return true;
}

void AppController::answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                             PermissionReply reply) {
    answerPermission(allowed, padID, origin, &WorkspacePrefs::locationOrigins, reply);
}

void AppController::answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                                          PermissionReply reply) {
    if (answerPermission(allowed, padID, origin, &WorkspacePrefs::mediaOrigins, reply)) resumeTransiencyMonitor(0);
}

// ---------------------------------------------------------------- desktops, screens, sleep and theme

void AppController::workspaceChanged() {
    // A poll already waits for the overview to close; it handles this change too.
    if (monitorMissionControlTimer_.isPending()) return;
    if (!missionControlObserver_.inMissionControl()) {
        handleSpaceChange();
        return;
    }
    scheduleMissionControlPoll();
}

void AppController::scheduleMissionControlPoll() {
    std::weak_ptr<AppController*> weak = self_;
    monitorMissionControlTimer_ = parts_.scheduler.schedule(missionControlPollSeconds, [weak] {
        if (auto self = weak.lock()) (*self)->monitorMissionControl();
    });
}

void AppController::monitorMissionControl() {
    if (missionControlObserver_.inMissionControl()) {
        scheduleMissionControlPoll();
        return;
    }
    monitorMissionControlTimer_.cancel();
    handleSpaceChange();
}

void AppController::handleSpaceChange() {
    if (freeze) return;
    cancelLoseFocusAction();
    startFocusMonitor();
    const auto& prefs = store_.globalPrefs();
    if (prefs.followWorkspace) {
        const bool anyFullscreen =
            std::any_of(pads_.begin(), pads_.end(), [](const auto& pad) { return pad->isFullscreen(); });
        // A moved pad may close others through its window; walk a copy.
        const auto controllers = pads_;
        for (const auto& controller : controllers) {
            const auto record = store_.padInfos().find(controller->padID());
            if (record == store_.padInfos().end() || controller->closed()) continue;
            controller->moveToActiveSpace();
            if (store_.globalPrefs().mainState == PadState::Minimized) continue;
            const PadInfo& info = record->second;
            if (info.isMainPad && info.workspaceID == store_.globalPrefs().currFocusedWorkspace && anyFullscreen)
                controller->show(true);
        }
    }
    parts_.shell.raiseTrackers();
    if (parts_.screens.screenNumbers().size() >= 2) screensChanged();
}

void AppController::screensChanged() {
    const auto numbers = parts_.screens.screenNumbers();
    if (currMainScreen_ && std::find(numbers.begin(), numbers.end(), *currMainScreen_) != numbers.end())
        setCurrMainScreen(*currMainScreen_);
    else
        setCurrMainScreen(parts_.screens.screenUnderMouse());
    const auto main = std::find_if(pads_.begin(), pads_.end(),
                                   [](const auto& pad) { return pad->isMainPad() && pad->shown() && !pad->closed(); });
    if (main != pads_.end()) (*main)->layoutPad(false);
    parts_.shell.refreshSidebarIcons();
    parts_.shell.rebuildTrackers();
    parts_.shell.showTrackers();
}

void AppController::themeChanged() {
    parts_.steps.refreshDarkTheme();
    parts_.shell.refreshAddIcon();
    std::weak_ptr<AppController*> weak = self_;
    parts_.scheduler.schedule(appearanceDelaySeconds, [weak] {
        if (auto self = weak.lock()) (*self)->applyAppearance();
    });
    refreshStatusImage();
    parts_.shell.refreshSidebarIcons();
}

void AppController::applyAppearance() {
    for (const auto& controller : pads_)
        if (!controller->closed()) controller->applyAppearance();
}

void AppController::onSystemWake() {
    const auto controllers = pads_;
    for (const auto& controller : controllers) {
        const auto record = store_.padInfos().find(controller->padID());
        if (record == store_.padInfos().end() || controller->closed()) continue;
        if (parts_.recipes.reloadOnAwake(record->second.domainID)) controller->reload();
    }
    parts_.steps.sendAwakeSignal();
    parts_.steps.checkForUpdateNow();
    parts_.steps.downloadRecipesInBackground();
    if (auto index = padController(store_.indexPagePadID())) index->scheduleReload();
}

} // namespace tav
