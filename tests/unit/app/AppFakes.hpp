#pragma once
// Recording stand-ins for the pads, the click monitor and the parts around the pads.
#include "app/AppPad.hpp"
#include "app/DesktopFollowing.hpp"
#include "app/Favourites.hpp"
#include "app/HotKeys.hpp"
#include "app/NotificationIntake.hpp"
#include "app/ShellViews.hpp"
#include "app/Slides.hpp"
#include "app/Startup.hpp"
#include "app/StoreFollowers.hpp"
#include "app/WorkspaceSettings.hpp"
#include "app/WorkspaceTraces.hpp"
#include "app/Workspaces.hpp"
#include "platform/ActiveApp.hpp"
#include "platform/GlobalPointerMonitor.hpp"
#include "platform/MissionControlSource.hpp"
#include "platform/Notifier.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/notifications/NotificationsList.hpp"
#include "web/notifications/WorkerNotes.hpp"

#include "../state/FakeRecipes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tav::test {

// A pad without a window or content. Commands become log entries of the form "id.action", and the
// state queries answer from plain fields that a test may set directly. The log is held by
// reference and must outlive the pad.
struct FakePad final : AppPad {
    FakePad(std::string id, bool main, std::vector<std::string>& log) : id_(std::move(id)), main_(main), log_(log) {}
    const std::string& padID() const override { return id_; }
    bool isMainPad() const override { return main_; }
    bool shown() const override { return shown_; }
    bool loaded() const override { return loaded_; }
    bool errored() const override { return errored_; }
    bool closed() const override { return closed_; }
    bool windowVisible() const override { return visible_; }
    bool hasAttachedSheet() const override { return sheet_; }
    // Moves the shown flag and the window's visibility together; a test that needs them to differ
    // sets the fields afterwards.
    void show(bool on) override {
        shown_ = visible_ = on;
        log_.push_back(id_ + (on ? ".show" : ".hide"));
    }
    void reload() override { log_.push_back(id_ + ".reload"); }
    void updateMute() override { log_.push_back(id_ + ".mute"); }
    void restart() override { log_.push_back(id_ + ".restart"); }
    void requestNotificationPermission() override { log_.push_back(id_ + ".askNotifications"); }
    void layoutPad(bool animated) override { log_.push_back(id_ + (animated ? ".layout animated" : ".layout")); }
    void close() override {
        // The entry is logged before the id may be overwritten, so the log keeps the real id. With
        // forgetsIdOnClose_ set, a caller that held on to the reference from padID() reads
        // "(gone)" from here on.
        closed_ = true;
        log_.push_back(id_ + ".close");
        // As a pad's content goes with it, and with it the id text it handed out.
        if (forgetsIdOnClose_) id_ = "(gone)";
    }
    // Towards the state the slides stored before: in, or out.
    void slide(bool, const SlideStart& start) override {
        // Reads the stored state at the moment of the call, so the caller must have stored the new
        // state first for ".slideIn" to appear. Without a prefs store, or with any state but
        // Normal, the entry is ".slide".
        const bool in = state_ && state_->globalPrefs().mainState == PadState::Normal;
        log_.push_back(id_ + (in ? ".slideIn" : ".slide"));
        lastSlide = start;
    }
    void snapToEdge(bool) override { log_.push_back(id_ + ".snap"); }
    void applyFrame(bool) override { log_.push_back(id_ + ".applyFrame"); }
    void setFullscreen(bool on) override {
        fullscreen_ = on;
        log_.push_back(id_ + (on ? ".fullscreen" : ".windowed"));
    }
    void injectIndexPagePrefs(const std::string& script) override { log_.push_back(id_ + ".inject " + script); }
    void notificationClicked(std::uint64_t id, bool isShim) override {
        log_.push_back(id_ + ".clicked " + std::to_string(id) + (isShim ? " shim" : " engine"));
    }
    void setUpContent(bool keepPadView) override { log_.push_back(id_ + (keepPadView ? ".setup kept" : ".setup")); }
    // Leaves no log entry; the result shows through loaded() and errored().
    void setLoadState(bool loaded, bool errored) override {
        loaded_ = loaded;
        errored_ = errored;
    }
    void injectPadIdentity() override { log_.push_back(id_ + ".identity"); }
    void moveToActiveSpace() override { log_.push_back(id_ + ".moveToActiveSpace"); }
    bool isFullscreen() const override { return fullscreen_; }
    void scheduleReload() override { log_.push_back(id_ + ".scheduleReload"); }
    void applyAppearance() override { log_.push_back(id_ + ".appearance"); }
    // Nothing real stands behind the pad, so code run over it has to manage with null from both
    // this and window().
    std::shared_ptr<PadController> controller() const override { return nullptr; }
    Pad* window() const override { return nullptr; }

    std::string id_;
    bool main_;
    std::vector<std::string>& log_;
    // Copied from the factory's `state` when the pad is made; pointing the factory at another
    // store later does not reach pads that already exist.
    const GlobalPrefsStore* state_ = nullptr;
    SlideStart lastSlide;
    // A new pad counts as loaded, without error and hidden. A test of a pad still loading has to
    // clear loaded_ first.
    bool shown_ = false, loaded_ = true, errored_ = false, closed_ = false, visible_ = false, sheet_ = false,
         fullscreen_ = false, forgetsIdOnClose_ = false;
};

// Makes FakePads, enters them in the live pads the coordinators look through, and keeps them by id
// for the test. The log and the live pads are references, so both must outlive the factory.
struct FakePadFactory final : AppPadFactory {
    FakePadFactory(std::vector<std::string>& log, LivePads& live) : log_(log), live_(live) {}
    std::shared_ptr<AppPad> makePad(const std::string& padID, bool main, PadContentMaker content) override {
        auto pad = std::make_shared<FakePad>(padID, main, log_);
        // State, `made` and the live pads are filled in before the content maker and duringSetup
        // run, so a callback that looks the pad up or closes it already finds it.
        pad->state_ = state;
        made[padID] = pad;
        live_.add(pad);
        if (content) {
            // Noted whenever a content maker was handed over, even if takesContent is false and it
            // is not called.
            withContent.push_back(padID);
            // The set-up asks for the content unless the pad shows its address some other way.
            if (takesContent) content(padID, "d.example");
        }
        // Comes after the content and before duringSetup: a set-up that closes pad "a" logs
        // "a.made" and then "a.close".
        log_.push_back(padID + ".made");
        // What the pad's set-up does, such as a first load that asks to close the pad.
        if (duringSetup) duringSetup(padID);
        return pad;
    }
    // The new controller stands for the same pad; the one it replaced stays in `replaced`.
    std::shared_ptr<AppPad> adoptPad(const AppPad& old, bool main) override {
        // Takes over the id but none of the old fake's fields; the state pointer comes from the
        // factory again.
        auto pad = std::make_shared<FakePad>(old.padID(), main, log_);
        pad->state_ = state;
        // Unlike a pad from makePad(), an adopted one starts as not loaded, until setLoadState()
        // or the test says otherwise.
        pad->loaded_ = pad->errored_ = false;
        // Has to run before `made` is overwritten, since that entry may be the last owner of the
        // old pad.
        if (auto it = made.find(old.padID()); it != made.end()) replaced.push_back(it->second);
        made[old.padID()] = pad;
        live_.add(pad);
        log_.push_back(old.padID() + (main ? ".adopted by main" : ".adopted by sub"));
        return pad;
    }
    std::vector<std::shared_ptr<FakePad>> replaced;
    std::vector<std::string>& log_;
    LivePads& live_;
    std::map<std::string, std::shared_ptr<FakePad>> made;
    std::vector<std::string> withContent;
    bool takesContent = true;
    std::function<void(const std::string& padID)> duringSetup;
    // Where the pads read the state they slide towards.
    const GlobalPrefsStore* state = nullptr;
};

// Answers where a pad belongs from maps the test fills, and draws numbered workspace ids where no
// map decides. Addresses are looked up as exact strings, without any parsing.
struct FakePadRecipes final : PadRecipes {
    // The index page comes first, then a domain tied to one workspace, then a fresh draw: from a
    // count of 0, two calls for "d.example" give "d.example-ws1" and "d.example-ws2".
    NewPadFacts newPad(const std::string& domainID, const std::string&) override {
        if (domainID == kIndexPageID) return {kIndexPageID, "file:///index.html", 1.0};
        if (auto only = oneWorkspace.find(domainID); only != oneWorkspace.end())
            return {only->second, "https://" + domainID + "/", 0.9};
        return {domainID + "-ws" + std::to_string(++draws), "https://" + domainID + "/", 0.9};
    }
    // Stays in the opener's workspace unless the address is mapped elsewhere. It uses the same map
    // as workspaceOfAddress(), so the two agree on an address.
    NewPadFacts subPad(const std::string&, const std::string& openerWorkspace, const std::string& address) override {
        auto mapped = workspaceForAddress.find(address);
        return {mapped == workspaceForAddress.end() ? openerWorkspace : mapped->second, "", 0.9};
    }
    void prepare(const std::string&, const std::string&) override {}
    // The address may first switch the domain, and the id is then built from the resulting one: an
    // address mapped to "b.example" gives "b.example-own1" on the first draw, whatever domain was
    // passed.
    OwnWorkspaceFacts ownWorkspace(const std::string& domainID, const std::string& address) override {
        const auto own = ownDomainForAddress.find(address);
        const std::string domain = own == ownDomainForAddress.end() ? domainID : own->second;
        return {domain, domain + "-own" + std::to_string(++draws)};
    }
    std::string workspaceOfAddress(const std::string&, const std::string& workspaceID,
                                   const std::string& address) override {
        auto mapped = workspaceForAddress.find(address);
        return mapped == workspaceForAddress.end() ? workspaceID : mapped->second;
    }
    std::map<std::string, std::string> workspaceForAddress, ownDomainForAddress;
    // Domains whose recipe keeps them in one workspace: opening one again draws that id.
    std::map<std::string, std::string> oneWorkspace;
    void setCachedTitle(const std::string& domainID, const std::string& title) override { titles[domainID] = title; }
    bool reloadOnAwake(const std::string& domainID) override { return reloadingOnAwake.count(domainID) > 0; }
    std::set<std::string> reloadingOnAwake;
    // Shared by newPad() and ownWorkspace(), so a number drawn by one is not drawn again by the
    // other: "-ws1" may be followed by "-own2".
    int draws = 0;
    std::map<std::string, std::string> titles;
};

// The parts around the pads, recording what the coordinators and the store followers ask of them.
struct FakeShell final : AppShell, SlideShell, ShellViews, WorkspaceTraces, NotificationsList {
    // One object serves five interfaces, so the coordinators and the store followers write to the
    // same log through different references.
    explicit FakeShell(std::vector<std::string>& log) : log_(log) {}
    // SlideShell
    void attachSidebar(const std::string& padID) override { log_.push_back("sidebar.attach " + padID); }
    void setSidebarShown(bool on) override { log_.push_back(on ? "sidebar.on" : "sidebar.off"); }
    // AppShell
    void showTrackers() override { log_.push_back("trackers.show"); }
    void rebuildTrackers() override { log_.push_back("trackers.rebuild"); }
    void raiseTrackers() override { log_.push_back("trackers.raise"); }
    void updateStatusItem() override {}
    // Leaves "icons.refreshAdd" and then "sidebar.refresh" in the log. The status image refresh
    // between them shows only in its counter.
    void appearanceChanged() override {
        log_.push_back("icons.refreshAdd");
        refreshStatusImage();
        refreshSidebarIcons();
    }
    // Logs "sidebar.refresh", "trackers.rebuild" and "trackers.show", in that order.
    void screensChanged() override {
        refreshSidebarIcons();
        rebuildTrackers();
        showTrackers();
    }
    // ShellViews and SlideShell
    void refreshSidebarIcons() override { log_.push_back("sidebar.refresh"); }
    // Kept out of the log, unlike the refresh of the whole sidebar, so tests that compare the log
    // are not disturbed by single icons.
    void refreshSidebarIcon(const std::string& workspaceID) override { iconRefreshes.push_back(workspaceID); }
    void refreshStatusImage() override { ++statusRefreshes; }
    // WorkspaceTraces
    void loadWorkspaceIcon(const std::string& workspaceID, const std::string& address, bool primary,
                           std::int64_t weight) override {
        // Recorded twice: with the primary flag and weight in loadedIcons, and in short form in
        // the log, where its place among the other calls can be seen.
        loadedIcons.push_back(workspaceID + (primary ? " primary " : " secondary ") + address + " " +
                              std::to_string(weight));
        log_.push_back("icons.load " + workspaceID + " " + address);
    }
    void renameWorkspace(const std::string& oldID, const std::string& newID) override {
        log_.push_back("workspace.rename " + oldID + " " + newID);
    }
    void forgetWorkspaceIcons(const std::string& id) override { log_.push_back("icons.forget " + id); }
    void removeWebsiteData(const std::string& id) override { log_.push_back("data.remove " + id); }
    void releaseWorkspaceMemory(const std::string& workspaceID) override {
        log_.push_back("memory.release " + workspaceID);
    }
    // NotificationsList
    const std::string& currPadID() const override { return listPadID; }
    // Every workspace's changes, as the store announced them: the real list keeps to its own.
    void notesChanged(const std::string& workspaceID, const NotificationStore::NotesChange& change) override {
        using Kind = NotificationStore::NotesChange::Kind;
        // The index goes into the entry just for a removal; additions and clearings name the
        // workspace alone.
        if (change.kind == Kind::added) log_.push_back("list.added " + workspaceID);
        if (change.kind == Kind::removed)
            log_.push_back("list.removed " + workspaceID + " " + std::to_string(change.index));
        if (change.kind == Kind::cleared) log_.push_back("list.cleared " + workspaceID);
    }

    std::vector<std::string>& log_;
    std::string listPadID;
    int statusRefreshes = 0;
    std::vector<std::string> iconRefreshes, loadedIcons;
};

// Start-up steps that only record their names, into `log` when one is given.
struct FakeSteps final : StartupSteps {
    // With no log the steps run silently. The pointer is kept, so a log that is given must outlive
    // this object.
    explicit FakeSteps(std::vector<std::string>* log = nullptr) : log_(log) {}
    void setupUpdates() override { record("setupUpdates"); }
    void loadRecipes() override { record("recipes"); }
    void tellKeptCopies() override { record("keptCopies"); }
    void readDarkTheme() override { record("darkTheme"); }
    void registerExternalCommands() override { record("externalCommands"); }
    void startReporting() override { record("reporting"); }
    void buildOpacityMenu() override { record("opacity"); }
    void addObservers() override { record("observers"); }
    void removeObservers() override { record("removeObservers"); }
    // Answers from atLogin and, unlike the other steps, records nothing.
    bool isJustLoggedIn() override { return atLogin; }
    void sendLaunchSignal() override { record("launchSignal"); }
    void pruneUnusedDataStores() override { record("prune"); }
    void startUpdateChecks() override { record("updates"); }
    void sendAwakeSignal() override { record("awakeSignal"); }
    void checkForUpdateNow() override { record("updateNow"); }
    void downloadRecipesInBackground() override { record("recipesInBackground"); }
    bool atLogin = false;

  private:
    void record(const char* step) {
        if (log_) log_->push_back(step);
    }
    std::vector<std::string>* log_;
};

// Holds the handler that would receive clicks and keys from outside the program. Both counters go
// up on every call, even when a handler is replaced or none was installed, while isInstalled()
// follows the handler itself.
struct FakePointerMonitor final : GlobalPointerMonitor {
    void install(Handler h) override {
        handler = std::move(h);
        ++installs;
    }
    void remove() override {
        handler = nullptr;
        ++removals;
    }
    bool isInstalled() const override { return bool(handler); }
    // Does nothing while no handler is installed, so a test can send events after a removal and
    // check that nothing follows.
    void send(Kind kind, std::uint32_t ms, double x = 10, double y = 10) {
        if (handler) handler({kind, ms, x, y});
    }
    Handler handler;
    int installs = 0, removals = 0;
};

// A desktop overview shown and an input event seen on the test's command.
struct FakeMissionControl final : MissionControlSource {
    // The parameter hides the member of the same name, hence `this->`.
    void watchShown(std::function<void()> shown) override { this->shown = std::move(shown); }
    void installInputMonitor(std::function<void()> handler) override { input = std::move(handler); }
    void removeInputMonitor() override { input = nullptr; }
    void show() {
        if (shown) shown();
    }
    void tap() {
        // Calls a copy, because the handler may call removeInputMonitor(), which would otherwise
        // empty the function while it is still running.
        if (auto handler = input) handler();
    }
    std::function<void()> shown, input;
};

// Screens are bare numbers that share one 1920 × 1080 frame at the origin, so they cannot be told
// apart by position. A number not in the list has no frame.
struct FakeScreens final : MainScreens {
    std::vector<std::uint32_t> screenNumbers() const override { return numbers; }
    std::optional<std::uint32_t> screenUnderMouse() const override { return underMouse; }
    std::optional<Rect> screenFrame(std::uint32_t number) const override {
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) return std::nullopt;
        return Rect{0, 0, 1920, 1080};
    }
    std::optional<std::string> dockOrientation() const override { return dock; }
    // The page's frame as it asked, on no screen in particular.
    Rect requestedFrame(const Rect& pageFrame, std::optional<Rect>) const override { return pageFrame; }
    std::vector<std::uint32_t> numbers{11};
    // Independent of `numbers`: a test that removes screen 11 has to change this too, or the
    // pointer stays on a screen that has no frame.
    std::optional<std::uint32_t> underMouse = 11;
    std::optional<std::string> dock;
};

// The same screens as the pads measure them: each number of the main screens, full and visible.
struct FakePadScreens final : PadScreenSource {
    // Keeps a reference and builds its list afresh on each call, so a change to the main screens'
    // numbers shows here at once.
    explicit FakePadScreens(const FakeScreens& screens) : screens_(screens) {}
    std::vector<PadScreen> screens() const override {
        std::vector<PadScreen> list;
        for (auto number : screens_.numbers)
            list.push_back({Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1050}, number});
        return list;
    }
    // Gives none when no screen is under the pointer or when its number is missing from the list,
    // where FakeScreens would still return the bare number.
    std::optional<PadScreen> screenUnderMouse() const override {
        for (const auto& screen : screens())
            if (screen.number == screens_.underMouse) return screen;
        return std::nullopt;
    }

  private:
    const FakeScreens& screens_;
};

// Hotkeys that record their registrations, into `log` when one is given, and fire on demand.
struct FakeHotKeys final : HotKeyService {
    explicit FakeHotKeys(std::vector<std::string>* log = nullptr) : log_(log) {}
    bool registerHotKey(const std::string& identifier, HotKeyCombination combination,
                        std::function<void()> handler) override {
        // Logged before the outcome is known, so refused attempts appear as well; the return value
        // tells them apart.
        record("hotkey.register " + identifier);
        // The identifier's earlier combination is let go first, so registering the same one again
        // does not collide with itself. If the new one is then refused, the identifier is left
        // holding nothing.
        held.erase(identifier);
        // As the service: a combination another program or another of our hotkeys holds is refused.
        if (refused.count(combination.keyCode) || !isAvailable(combination)) return false;
        held[identifier] = {combination, std::move(handler)};
        return true;
    }
    // Logs only when something was held; a second call for the same identifier leaves no trace.
    void unregisterHotKey(const std::string& identifier) override {
        if (held.erase(identifier)) record("hotkey.unregister " + identifier);
    }
    // Counts a combination as taken whichever identifier holds it. `refused` is matched on the key
    // code alone, so one entry blocks that key with every set of modifiers.
    bool isAvailable(HotKeyCombination combination) override {
        for (const auto& [id, entry] : held)
            if (entry.first == combination) return false;
        return !refused.count(combination.keyCode);
    }
    std::uint32_t lastEventTime() const override { return 0; }
    // Runs the handler as the main loop would after a press.
    void press(const std::string& identifier) {
        // An identifier that is not registered is ignored, as a key nobody listens for would be.
        if (auto it = held.find(identifier); it != held.end()) it->second.second();
    }
    std::map<std::string, std::pair<HotKeyCombination, std::function<void()>>> held;
    std::set<int> refused; // key codes another program holds

  private:
    void record(const std::string& entry) {
        if (log_) log_->push_back(entry);
    }
    std::vector<std::string>* log_;
};

// Records what is posted; click() plays a click on a posted notification.
struct FakeNotifier final : Notifier {
    using UserInfo = std::map<std::string, std::string>;

    void setActivationHandler(ActivationHandler h) override { handler = std::move(h); }
    std::string deliver(const DesktopNotification& notification) override {
        delivered.push_back(notification);
        // The key comes from the position in `delivered`: the first notification is "key0", the
        // second "key1". remove() only notes its key and takes nothing out of that list, so
        // positions and keys stay matched.
        return keyOf(delivered.size() - 1);
    }
    void remove(const std::string& key) override { removed.push_back(key); }
    std::size_t unsentCount() const override { return 0; }

    static std::string keyOf(std::size_t index) { return "key" + std::to_string(index); }
    // A click on the notification delivered at that index, with its user info changed as given.
    void click(std::size_t index, const UserInfo& changes = {}, const std::vector<std::string>& dropped = {}) {
        // Works on a copy, so the delivered record stays as posted and can be clicked again.
        // Changes go in before the drops, so a key named in both ends up missing. An index past
        // the list throws.
        UserInfo info = delivered.at(index).userInfo;
        for (const auto& [key, value] : changes)
            info[key] = value;
        for (const auto& key : dropped)
            info.erase(key);
        // A failed ASSERT ends click() here, so an empty handler is not called.
        ASSERT_TRUE(handler);
        handler(keyOf(index), info);
    }

    ActivationHandler handler;
    std::vector<DesktopNotification> delivered;
    std::vector<std::string> removed;
};

// The monitor below is made before the slides it acts on; this hands the clicks on once the fixture has made
// them (a fixture that restarts makes several).
struct SlidesOfFixture final : OutsideClickTarget {
    Slides* slides = nullptr;
    // While no slides are attached, outside clicks are ignored and losing the focus does nothing,
    // which covers the time before the coordinators exist and during their teardown.
    bool ignoreOutsideClicks() const override { return !slides || slides->ignoreOutsideClicks(); }
    void loseFocusAction() override {
        if (slides) slides->loseFocusAction();
    }
};

// The program as the active application: only the time of the user's latest input is asked of it here.
struct FakeActiveApp final : ActiveApp {
    bool isActive() const override { return false; }
    void activate() override {}
    void deactivate() override {}
    void hide() override {}
    // A plain value that a test sets; activate(), deactivate() and hide() do not change it.
    std::uint32_t userEventTime() const override { return eventTime; }
    std::uint32_t eventTime = 0;
};

// The fixtures' default image source: an empty pointer for any address.
inline Glib::RefPtr<Gdk::Pixbuf> noNotificationImage(const std::string&) { return {}; }

// Everything the coordinators are made over but their stores and hot keys.
struct CoordinatorFakes {
    // First, because the factory, the shell and the steps below take a reference to it. Members
    // are built from top to bottom and destroyed in reverse, so a member has to stand below those
    // its initialiser uses.
    std::vector<std::string> log;
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    LivePads live;
    FakePadFactory factory{log, live};
    FakePadRecipes padRecipes;
    FakeShell shell{log};
    NotificationStore notes;
    FakePointerMonitor pointer;
    SlidesOfFixture outsideClicks;
    // Gets the still empty outsideClicks as its target; Coordinators points that at the real
    // slides later on.
    ClickOutsideMonitor monitor{pointer, scheduler, outsideClicks};
    WorkerNotes workerNotes{scheduler};
    FakeScreens screens;
    FakePadScreens padScreens{screens};
    MainPadScreen mainScreen{padScreens};
    FakeActiveApp activeApp;
    FakeSteps steps{&log};
    FakeMissionControl missionControl;
    FakeNotifier fixtureNotifier;
};

// The coordinators with the start-up and the desktop following, over the fakes, wired as the program wires them.
struct Coordinators {
    // The stores, hotkey service and notifier come from the caller, the rest from the fakes, and
    // what is passed by reference must outlive this object. The start-up's callback captures
    // `this`, so the object has to stay where it was built.
    Coordinators(CoordinatorFakes& f, DataStore& store, GlobalPrefsStore& prefs, IndexPageStore& indexPage,
                 StoredDocuments& documents, HotKeyService& service, Notifier& notifier,
                 NotificationIntake::NotificationImageSource imageFor)
        : favourites(store, indexPage, f.padRecipes, f.live),
          settings({.store = store, .scheduler = f.scheduler, .traces = f.shell, .live = f.live, .monitor = f.monitor}),
          slides({.store = store,
                  .prefs = prefs,
                  .documents = documents,
                  .scheduler = f.scheduler,
                  .live = f.live,
                  .notes = f.notes,
                  .monitor = f.monitor,
                  .screens = f.screens,
                  .padScreens = f.padScreens,
                  .mainScreen = f.mainScreen,
                  .app = f.activeApp}),
          hotKeys({.store = store,
                   .prefs = prefs,
                   .service = service,
                   .shell = f.shell,
                   .screens = f.screens,
                   .slides = slides}),
          workspaces({.store = store,
                      .prefs = prefs,
                      .scheduler = f.scheduler,
                      .recipes = f.padRecipes,
                      .shell = f.shell,
                      .traces = f.shell,
                      .live = f.live,
                      .screens = f.screens,
                      .slides = slides,
                      .hotKeys = hotKeys,
                      .favourites = favourites}),
          intake({.store = store,
                  .notes = f.notes,
                  .notesList = f.shell,
                  .live = f.live,
                  .slides = slides,
                  .notifier = notifier,
                  .imageFor = std::move(imageFor)}),
          startup({.store = store,
                   .prefs = prefs,
                   .indexPage = indexPage,
                   .documents = documents,
                   .scheduler = f.scheduler,
                   .steps = f.steps,
                   .shell = f.shell,
                   .screens = f.screens,
                   .slides = slides,
                   .workspaces = workspaces,
                   .hotKeys = hotKeys,
                   .intake = intake,
                   .notesOnTheirWay = [this] { return intake.unsentCount(); }}),
          following({.store = store,
                     .prefs = prefs,
                     .scheduler = f.scheduler,
                     .monitor = f.monitor,
                     .live = f.live,
                     .shell = f.shell,
                     .screens = f.screens,
                     .steps = f.steps,
                     .recipes = f.padRecipes,
                     .missionControl = f.missionControl,
                     .slides = slides}) {
        // Slides and workspaces need each other, so neither constructor could take both. The
        // slides are built first and receive the workspaces here, before any of it is used.
        slides.setPeers({.shell = f.shell, .workspaces = workspaces});
        workspaces.setPadFactory(f.factory);
        // From here the click monitor reaches these slides. The owner must clear the pointer
        // before this object is destroyed.
        f.outsideClicks.slides = &slides;
    }

    // Members are built in the order declared here, not in the order of the initialiser list.
    // hotKeys and intake take the slides; workspaces takes the slides, hotKeys and favourites;
    // startup takes several of those above it. Moving one up would hand out a reference to
    // something not yet built.
    Favourites favourites;
    WorkspaceSettings settings;
    Slides slides;
    HotKeys hotKeys;
    Workspaces workspaces;
    NotificationIntake intake;
    Startup startup;
    DesktopFollowing following;
};

// The coordinators over an in-memory store, with records added by hand.
struct CoordinatorsFixture : CoordinatorFakes {
    // The documents come first because the stores are built on them, and the coordinators come
    // after the stores. Destruction runs the other way, so the followers and coordinators go while
    // the stores still exist.
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    // Made without the log, so registrations do not mix with the pads' entries; look in `held`
    // instead.
    FakeHotKeys hotKeys;
    Coordinators coordinators;
    // As the program connects them.
    StoreFollowers followers{
        {store, prefs, notes, scheduler, shell, shell, shell, live, coordinators.settings, workerNotes}};

    CoordinatorsFixture() : CoordinatorsFixture(fixtureNotifier) {}
    // Posts through the given notifier, which must outlive the fixture.
    explicit CoordinatorsFixture(Notifier& notifier,
                                 NotificationIntake::NotificationImageSource imageFor = noNotificationImage)
        : coordinators(*this, store, prefs, indexPage, documents, hotKeys, notifier, std::move(imageFor)) {
        // Pads made from now on read these prefs to tell a slide in from a slide out.
        factory.state = &prefs;
    }
    // The coordinators are destroyed before the inherited click monitor and its target, so the
    // pointer to their slides is cleared first.
    ~CoordinatorsFixture() { outsideClicks.slides = nullptr; }

    // Adds a record through the store (which reconciles the workspaces) and its controller.
    std::shared_ptr<FakePad> addPad(const std::string& id, const std::string& workspace, bool main = true,
                                    const std::string& domain = "d.example") {
        PadInfo p;
        p.padID = id;
        p.workspaceID = workspace;
        p.domainID = domain;
        p.isMainPad = main;
        store.addPad(p);
        coordinators.workspaces.makePadController(id, main);
        // Drops the entries from making the pad, so the test starts from an empty log. That also
        // drops whatever was logged before, so pads are best added before the calls under test.
        log.clear();
        // Throws if the workspaces did not ask the factory for this pad.
        return factory.made.at(id);
    }
};

// Coordinators that start over the stored documents afresh on each run(), like a new process.
struct RestartingCoordinatorsFixture : CoordinatorFakes {
    // Held by pointer so that startOnly() can destroy and rebuild them, while the inherited
    // defaults, scheduler, notes and fakes live on. The order still counts at the end of the test:
    // followers and coordinators go first, the documents last.
    std::unique_ptr<StoredDocuments> documents;
    std::unique_ptr<GlobalPrefsStore> prefs;
    std::unique_ptr<IndexPageStore> indexPage;
    std::unique_ptr<DataStore> store;
    // Survives a restart and writes to the shared log, so hotkey registrations can be placed among
    // the start-up steps.
    FakeHotKeys hotKeys{&log};
    std::unique_ptr<Coordinators> coordinators;
    std::unique_ptr<StoreFollowers> followers;

    // As in the fixture above, the slides go before the click monitor that points at them.
    ~RestartingCoordinatorsFixture() { outsideClicks.slides = nullptr; }

    // Goes one step further than startOnly(): the scheduler gets a turn with no time passing, so
    // work queued for the next turn is done before the test looks.
    Coordinators& run() {
        startOnly();
        // The pads are made on the loop's next turn.
        scheduler.advance(0);
        return *coordinators;
    }

    // Stops where the loop gets its turn before the pads are made.
    Coordinators& startOnly() {
        // Takes the old run apart from the outside in: first the link to the slides, then the
        // followers, which hold the coordinators' settings, then the coordinators, which hold the
        // stores, and then the stores, which hold the documents.
        outsideClicks.slides = nullptr;
        followers.reset();
        coordinators.reset();
        live.releaseAll();
        store.reset();
        indexPage.reset();
        prefs.reset();
        // The old documents are replaced only after the stores over them are gone. The new ones
        // are built on the same `defaults`, which is how what one run saved reaches the next.
        documents = std::make_unique<StoredDocuments>(defaults, scheduler);
        prefs = std::make_unique<GlobalPrefsStore>(*documents);
        indexPage = std::make_unique<IndexPageStore>(*documents, recipes);
        store = std::make_unique<DataStore>(*documents, recipes, scheduler, fetcher);
        // The prefs the factory pointed at were destroyed above, so it needs the new ones before
        // start() makes any pads.
        factory.state = prefs.get();
        // A new process chooses its screen afresh.
        mainScreen.setNumber(std::nullopt);
        coordinators = std::make_unique<Coordinators>(*this, *store, *prefs, *indexPage, *documents, hotKeys,
                                                      fixtureNotifier, noNotificationImage);
        followers = std::make_unique<StoreFollowers>(StoreFollowers::Parts{
            *store, *prefs, notes, scheduler, shell, shell, shell, live, coordinators->settings, workerNotes});
        // Leaves only this run's entries in the log. Other records, such as shell.statusRefreshes,
        // factory.replaced and the notifier's delivered list, carry on from one run to the next.
        log.clear();
        // Lets go of the previous run's pads, so a lookup by id finds one made in this run or
        // nothing.
        factory.made.clear();
        // Comes last, when stores, coordinators and followers are connected, so that changes made
        // during the start-up reach the followers too.
        coordinators->startup.start();
        return *coordinators;
    }
};

} // namespace tav::test
