// The workspace menu's rows over a real store and a host that records requests: check marks read from the
// stored preferences and what choosing each item does.
#include "unit/ui/FakeConfigMenuHost.hpp"

#include "ui/settings/WorkspacePreferencesMenu.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

// Builds the menu's rows from a real store, then reads their check marks or runs their actions and
// looks at the outcome. Some actions end as a request, recorded as text in host.calls, while the
// toggles for refreshing and external links change the store itself. The rows are a snapshot:
// check marks do not follow later changes, so tests build the menu again to see them. Rows are
// found by position, separators included, so a new row shifts the indexes throughout.
struct WorkspaceMenuTest : testing::Test, WorkspaceStore {
    FakeConfigMenuHost host{store};

    std::vector<MenuEntry> rows(const std::string& ws = "W") {
        // The host is passed twice because it fills two of the parameters.
        return WorkspacePreferencesMenu::rows(ws, store, host, host);
    }
    // Returns a reference into the given menu, which must outlive its use. Passing rows() directly
    // works within one expression, since the temporary lives to the end of it.
    const std::vector<MenuEntry>& agents(const std::vector<MenuEntry>& menu) { return menu.at(2).submenu; }
    static std::vector<std::string> checkedTitles(const std::vector<MenuEntry>& items) {
        std::vector<std::string> out;
        for (const auto& item : items)
            if (item.checked) out.push_back(item.title);
        return out;
    }
};

// Fixes the positions the other tests rely on: 2 is the agent submenu, 4 refreshes, 5 mutes and 6
// opens links outside, with separators at 1 and 3.
TEST_F(WorkspaceMenuTest, RowsInOrder) {
    addWorkspace("W");
    const auto menu = rows();
    std::vector<std::string> titles;
    for (const auto& row : menu)
        titles.push_back(row.kind == MenuEntry::Kind::separator ? "-" : row.title);
    EXPECT_THAT(titles,
                ElementsAre("Keyboard Shortcut", "-", "User Agent", "-", "Automatically Refresh When Switching to",
                            "Mute Current Workspace", "Always Open Links in External Browser"));
    std::vector<std::string> names;
    for (const auto& agent : agents(menu))
        names.push_back(agent.title);
    EXPECT_THAT(names, ElementsAre("Safari", "Chrome", "Mobile", "Edge", "Custom"));
}

struct AgentCase {
    const char* name;
    std::optional<std::string> stored;
    const char* checked;
};

struct AgentCheckMark : WorkspaceMenuTest, testing::WithParamInterface<AgentCase> {};

// Comparing the whole list of checked titles catches a second check mark as well as a missing one.
TEST_P(AgentCheckMark, OnExactlyOneItem) {
    auto prefs = addWorkspace("W");
    prefs.userAgent = GetParam().stored;
    store.setWorkspacePrefs(prefs);
    EXPECT_THAT(checkedTitles(agents(rows())), ElementsAre(GetParam().checked));
}

// A stored text is matched to the built-in names with regard to case, so "chrome" counts as typed
// text and checks Custom. No stored agent checks Safari.
INSTANTIATE_TEST_SUITE_P(Table, AgentCheckMark,
                         testing::Values(AgentCase{"Mobile", "Mobile", "Mobile"},
                                         AgentCase{"TypedText", "Mozilla/5.0 (X11) Typed", "Custom"},
                                         AgentCase{"NoneIsSafari", std::nullopt, "Safari"},
                                         AgentCase{"LowerCaseNameIsATypedText", "chrome", "Custom"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkspaceMenuTest, AWorkspaceWithoutPreferencesShowsSafari) {
    EXPECT_THAT(checkedTitles(agents(rows("nowhere"))), ElementsAre("Safari"));
}

// The checked item, Mobile at 2, still sends its request; nothing is skipped for being the current
// choice.
TEST_F(WorkspaceMenuTest, ChoosingAnAgentStoresItEvenWhenAlreadyChecked) {
    auto prefs = addWorkspace("W");
    prefs.userAgent = "Mobile";
    store.setWorkspacePrefs(prefs);
    const auto menu = rows();
    agents(menu).at(2).action();
    agents(menu).at(1).action();
    EXPECT_THAT(host.calls, ElementsAre("agent W Mobile", "agent W Chrome"));
}

// The menu is built before the agent is stored, yet the request carries the new text, so this
// action reads the store when it runs. The toggles below differ: they keep the state from building
// time.
TEST_F(WorkspaceMenuTest, CustomOpensTheWindowWithTheCurrentTextAtChoosingTime) {
    auto prefs = addWorkspace("W");
    const auto menu = rows();
    prefs.userAgent = "Typed agent";
    store.setWorkspacePrefs(prefs);
    agents(menu).at(4).action();
    EXPECT_THAT(host.calls, ElementsAre("agentWindow W Typed agent"));
    EXPECT_THAT(rows("nowhere").at(2).submenu.at(4).checked, false);
}

// The item is the inverse of the stored flag: playSound false shows as checked, and choosing it
// asks for sound on.
TEST_F(WorkspaceMenuTest, MuteIsCheckedWhileSoundIsOffAndChoosingItTurnsSoundOn) {
    auto prefs = addWorkspace("W");
    prefs.playSound = false;
    store.setWorkspacePrefs(prefs);
    const auto menu = rows();
    EXPECT_TRUE(menu.at(5).checked);
    menu.at(5).action();
    EXPECT_THAT(host.calls, ElementsAre("sound W on"));
}

TEST_F(WorkspaceMenuTest, TogglesActOnTheStateTheMenuWasBuiltWithAndWriteAtOnce) {
    addWorkspace("W");
    const auto menu = rows();
    // Adding the workspace may already have written, so the counter is cleared to count just the
    // toggle's own write.
    defaults.forgetWrites();
    menu.at(4).action();
    EXPECT_EQ(store.workspacePrefs("W")->autoRefresh, true);
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    menu.at(6).action();
    EXPECT_EQ(store.workspacePrefs("W")->alwaysOpenExternal, true);

    // A fresh menu is needed to switch back, because the first one still holds the old state and
    // would set the same value again.
    const auto again = rows();
    EXPECT_TRUE(again.at(4).checked);
    again.at(4).action();
    EXPECT_EQ(store.workspacePrefs("W")->autoRefresh, false);
}

// A combination needs both of its numbers to appear as a key; with a single one the row stays but
// shows no key.
TEST_F(WorkspaceMenuTest, ShortcutItemOpensTheWindowAndShowsOnlyAPairAsItsKey) {
    auto prefs = addWorkspace("W");
    prefs.shortcutCombo = {40, 0x100};
    store.setWorkspacePrefs(prefs);
    auto menu = rows();
    EXPECT_FALSE(menu.at(0).keyEquivalent.empty());
    menu.at(0).action();
    EXPECT_THAT(host.calls, ElementsAre("shortcut W"));

    prefs.shortcutCombo = {40};
    store.setWorkspacePrefs(prefs);
    EXPECT_TRUE(rows().at(0).keyEquivalent.empty());
}

} // namespace
