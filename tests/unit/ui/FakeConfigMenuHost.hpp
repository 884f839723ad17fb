#pragma once
// A settings panel host that records each request as one line, with a store to read workspaces from.
#include "unit/state/FakeRecipes.hpp"

#include "state/DataStore.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/settings/ConfigMenuHost.hpp"

#include <string>
#include <vector>

namespace tav::test {

struct FakeConfigMenuHost : ConfigMenuHost {
    std::vector<std::string> calls;
    bool mainPadShown = false;
    bool offloadedAfterToggle = true;

    static std::string flag(bool on) { return on ? " on" : " off"; }
    void showWorkspace(const std::string& ws) override { calls.push_back("show " + ws); }
    bool isMainPadShown(const std::string&) override { return mainPadShown; }
    void closeWorkspace(const std::string& ws) override { calls.push_back("close " + ws); }
    bool setWorkspaceOffloaded(const std::string& ws) override {
        calls.push_back("offload " + ws);
        return offloadedAfterToggle;
    }
    void setPlaySound(const std::string& ws, bool on) override { calls.push_back("sound " + ws + flag(on)); }
    void setBadgeOnly(const std::string& ws, bool on) override { calls.push_back("badgeOnly " + ws + flag(on)); }
    void setPrivateMode(const std::string& ws, bool on) override { calls.push_back("private " + ws + flag(on)); }
    void setUserAgent(const std::string& ws, const std::string& agent) override {
        calls.push_back("agent " + ws + " " + agent);
    }
    void runMainPadAction(const std::string& ws, PadAction action) override {
        static const char* names[] = {"home", "back", "forward", "external"};
        calls.push_back(std::string(names[int(action)]) + " " + ws);
    }
    void refreshMainPad(const std::string& ws) override { calls.push_back("refresh " + ws); }
    void showShortcutWindow(const std::string& ws) override { calls.push_back("shortcut " + ws); }
    void showUserAgentWindow(const std::string& ws, const std::string& agent) override {
        calls.push_back("agentWindow " + ws + " " + agent);
    }
    void panelMenuShown(bool shown) override { calls.push_back(std::string("menu") + flag(shown)); }
};

// A loaded store with workspaces added one main pad each.
struct WorkspaceStore {
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    DataStore store{defaults, recipes, scheduler, fetcher};

    WorkspaceStore() { store.load(); }
    // Returns the workspace's prefs for the caller to adjust and store with `store.setWorkspacePrefs`.
    WorkspacePrefs addWorkspace(const std::string& id) {
        PadInfo pad;
        pad.padID = id + "-pad";
        pad.workspaceID = id;
        pad.domainID = "d.example";
        pad.isMainPad = true;
        store.addPad(pad);
        return *store.workspacePrefs(id);
    }
};

} // namespace tav::test
