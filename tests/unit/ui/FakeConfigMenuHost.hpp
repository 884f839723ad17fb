/*
 * Answers the requests of the settings panel's model and gives it a loaded store to work on.
 * Requests made directly arrive at the overrides, while preference changes go to the store and
 * come back through its change signal; both end in one list, so a test sees them in the order they
 * happened. The host connects to that signal when it is built, so the store has to exist before it
 * and outlive it. The store is put together from fake defaults, recipes, scheduler and fetcher,
 * and is loaded before a test adds workspaces to it.
 */
#pragma once
// Every seam the settings panel asks of the program in one fake that records each request as one line, with
// a store to read workspaces from. The switches the panel writes in the store are recorded in the same list
// as the store announces them.
#include "unit/state/FakeRecipes.hpp"

#include "pads/MainPadActions.hpp"
#include "pads/PadWorkspaces.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/OutsideClickPause.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/panels/ShortcutWindowOpener.hpp"
#include "ui/panels/UserAgentWindowOpener.hpp"
#include "ui/settings/ConfigMenuSeams.hpp"

#include <sigc++/connection.h>

#include <string>
#include <vector>

namespace tav::test {

struct FakeConfigMenuHost : WorkspaceSlides,
                            MainPadActions,
                            PadWorkspaces,
                            ShortcutWindowOpener,
                            UserAgentWindowOpener,
                            OutsideClickPause {
    std::vector<std::string> calls;
    // The answer for every workspace, since isMainPadShown ignores the id it is given.
    bool mainPadShown = false;
    // The answer to setWorkspaceOffloaded. It does not flip by itself, so a test that hibernates
    // twice has to change it in between.
    bool offloadedAfterToggle = true;

    // Without a store nothing is connected, and the destructor's disconnect on an empty connection
    // does nothing.
    FakeConfigMenuHost() = default;
    explicit FakeConfigMenuHost(DataStore& store) {
        // The slot captures this, so it must not outlive the host. For that reason the destructor
        // disconnects it, and copying is ruled out: a copy would have the signal still writing to
        // the first host's list.
        heard_ = store.signalWorkspacePrefsChanged().connect([this](const DataStore::WorkspacePrefsChange& c) {
            const std::string& ws = c.workspaceID;
            using Pref = DataStore::WorkspacePref;
            // One announcement names one preference, so it adds at most one line: switching the
            // sound off for W gives "sound W off". A change of a preference not tested for here,
            // such as autoRefresh, adds none.
            if (c.which == Pref::playSound) calls.push_back("sound " + ws + flag(c.prefs.playSound));
            if (c.which == Pref::badgeOnly) calls.push_back("badgeOnly " + ws + flag(c.prefs.badgeOnly));
            if (c.which == Pref::privateMode)
                calls.push_back("private " + ws + flag(c.prefs.privateMode.value_or(false)));
            // A user agent that is not set is recorded as empty text, so the line then ends in a
            // space: "agent W ".
            if (c.which == Pref::userAgent) calls.push_back("agent " + ws + " " + c.prefs.userAgent.value_or(""));
        });
    }
    ~FakeConfigMenuHost() override { heard_.disconnect(); }
    FakeConfigMenuHost(const FakeConfigMenuHost&) = delete;
    FakeConfigMenuHost& operator=(const FakeConfigMenuHost&) = delete;

    // The same object fills all six places, each through a different base, so requests made
    // through different seams land in the one list.
    ConfigMenuSeams seams() { return {*this, *this, *this, *this, *this, *this}; }

    static std::string flag(bool on) { return on ? " on" : " off"; }
    void showWorkspace(const std::string& ws) override { calls.push_back("show " + ws); }
    void slideInCurrentWorkspace() override { calls.push_back("slideIn"); }
    void slideOut() override { calls.push_back("slideOut"); }
    bool isMainPadShown(const std::string&) override { return mainPadShown; }
    void closePad(const std::string& pad, bool withWorkspace) override {
        calls.push_back("closePad " + pad + flag(withWorkspace));
    }
    void closeWorkspace(const std::string& ws) override { calls.push_back("close " + ws); }
    void turnIntoMainPad(const std::string& pad) override { calls.push_back("turnIntoMainPad " + pad); }
    bool setWorkspaceOffloaded(const std::string& ws) override {
        calls.push_back("offload " + ws);
        return offloadedAfterToggle;
    }
    void runMainPadAction(const std::string& ws, PadAction action) override {
        // The action's number is the index here, so the names must stand in the order of
        // PadAction's enumerators, and a new action needs its name at the matching place.
        static const char* names[] = {"home", "back", "forward", "external"};
        calls.push_back(std::string(names[int(action)]) + " " + ws);
    }
    void refreshMainPad(const std::string& ws) override { calls.push_back("refresh " + ws); }
    void show(const std::string& ws) override { calls.push_back("shortcut " + ws); }
    // This overload belongs to the user agent window and the one above to the shortcut window; the
    // second argument is what tells the two apart.
    void show(const std::string& ws, const std::string& agent) override {
        calls.push_back("agentWindow " + ws + " " + agent);
    }
    // std::to_string writes six decimals, so a pause of 0.5 is recorded as "pause 0.500000".
    void pause(double seconds) override { calls.push_back("pause " + std::to_string(seconds)); }
    void resume(double seconds) override { calls.push_back("resume " + std::to_string(seconds)); }
    void restart() override { calls.push_back("restart"); }

  private:
    sigc::connection heard_;
};

// A loaded store with workspaces added one main pad each.
struct WorkspaceStore {
    // The order of these members matters: documents is built from defaults and scheduler, and the
    // stores below from documents and the other fakes, so each one must come after what it is
    // given.
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};

    // Loading runs once all members exist, and is over before a derived fixture builds its own
    // members, such as a host that listens to the store.
    WorkspaceStore() { tav::loadStoredState(store, prefs, indexPage); }
    // Returns the workspace's prefs for the caller to adjust and store with `store.setWorkspacePrefs`.
    WorkspacePrefs addWorkspace(const std::string& id) {
        PadInfo pad;
        pad.padID = id + "-pad";
        pad.workspaceID = id;
        pad.domainID = "d.example";
        pad.isMainPad = true;
        store.addPad(pad);
        // Only the pad is added by hand. The dereference relies on the store having made
        // preferences for the pad's workspace by then.
        return *store.workspacePrefs(id);
    }
};

} // namespace tav::test
