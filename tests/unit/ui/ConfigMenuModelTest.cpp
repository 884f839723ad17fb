// The settings panel's decisions over a real store and a host that records requests: what each control
// shows for a workspace, what each action asks for, and which actions close the panel.
#include "unit/ui/FakeConfigMenuHost.hpp"

#include "ui/settings/ConfigMenuModel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    // The expected result in order; an empty list means that the text gave no piece at all.
    std::vector<std::string> pieces;
};

struct TooltipSplit : testing::TestWithParam<SplitCase> {};

TEST_P(TooltipSplit, OneSplitAtMostAndEmptyPiecesDropped) {
    EXPECT_EQ(ConfigMenuModel::splitTooltip(GetParam().text), GetParam().pieces);
}

// Only one break splits the text, and the rest is kept whole: "A\nB\nC" gives "A" and "B\nC", and
// "A\n\nB" gives "A" and "\nB" with its second break intact. A leading break leaves an empty piece
// that is dropped without using up the split, so "\nA\nB" still gives "A" and "B".
INSTANTIATE_TEST_SUITE_P(Table, TooltipSplit,
                         testing::Values(SplitCase{"TwoLines", "A\nB", {"A", "B"}}, SplitCase{"OneLine", "A", {"A"}},
                                         SplitCase{"ThreeLines", "A\nB\nC", {"A", "B\nC"}},
                                         SplitCase{"LeadingBreak", "\nA\nB", {"A", "B"}},
                                         SplitCase{"EmptyMiddleLine", "A\n\nB", {"A", "\nB"}},
                                         SplitCase{"TrailingBreak", "A\n", {"A"}}, SplitCase{"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store comes from a base class because bases are built before members and destroyed after
// them: host and model can take it in their initialisers, and the host can disconnect from it
// while it still exists.
struct ConfigMenuModelTest : testing::Test, WorkspaceStore {
    FakeConfigMenuHost host{store};
    std::string tooltip = "Mail\nme@example.com";
    // The tooltip is read when the model asks for it, not when the model is built, so a test can
    // change the member before calling setup.
    ConfigMenuModel model{store, host.seams(), [this](const std::string&) { return tooltip; }};
};

TEST_F(ConfigMenuModelTest, FillsFromTheStoredPreferences) {
    // This is a copy of the stored preferences; the changes below reach the store only through
    // setWorkspacePrefs.
    auto prefs = addWorkspace("W");
    prefs.badgeOnly = true;
    prefs.playSound = false;
    prefs.mobileMode = true;
    prefs.autoRefresh = true;
    prefs.privateMode = true;
    store.setWorkspacePrefs(prefs);
    // addWorkspace names the main pad after the workspace, hence "W-pad". Sleep is stored for the
    // pad, and the panel shows it as the workspace not being awake.
    store.setOffloaded("W-pad", true);

    const ConfigMenuState state = model.setup("W");
    EXPECT_EQ(state.title, "Mail");
    EXPECT_EQ(state.subtitle, "me@example.com");
    EXPECT_FALSE(state.awake);
    // The stored value is the reverse of what the panel shows: badgeOnly set means that
    // notifications are off.
    EXPECT_FALSE(state.notificationOn);
    EXPECT_EQ(state.notificationTooltip, "Notification: Off");
    EXPECT_TRUE(state.privateModeOn);
    EXPECT_EQ(state.privateModeTooltip, "Private Mode: On");
    EXPECT_EQ(state.playSound, false);
    EXPECT_EQ(state.liveNotification, false);
    EXPECT_EQ(state.mobileMode, true);
    EXPECT_EQ(state.autoRefresh, true);
    EXPECT_EQ(model.domainID(), "d.example");
}

TEST_F(ConfigMenuModelTest, AWorkspaceWithoutPreferencesOrMainPadStillFills) {
    tooltip = "Only";
    const ConfigMenuState state = model.setup("nowhere");
    EXPECT_EQ(state.title, "Only");
    EXPECT_EQ(state.subtitle, "");
    // With nothing stored to read, the panel shows the workspace as awake, with notifications on
    // and private mode off.
    EXPECT_TRUE(state.awake);
    EXPECT_TRUE(state.notificationOn);
    EXPECT_EQ(state.notificationTooltip, "Notification: On");
    EXPECT_FALSE(state.privateModeOn);
    EXPECT_EQ(state.privateModeTooltip, "Private Mode: Off");
    EXPECT_FALSE(state.playSound) << "the switches keep what they showed";
    EXPECT_FALSE(state.autoRefresh);
}

TEST_F(ConfigMenuModelTest, NothingIsAskedBeforeTheFirstSetUp) {
    model.deleteWorkspace();
    model.togglePrivateMode();
    model.refreshPad();
    // No workspace is known before setup, so each of the three returns without a request. Private
    // mode would show up here too, as the host also records changes the store announces.
    EXPECT_TRUE(host.calls.empty());
}

struct ActionCase {
    const char* name;
    // The action runs on the fixture's own model after it has been set up for W, and its effect is
    // what the test checks for closing.
    std::function<ConfigMenuEffect(ConfigMenuModel&)> act;
    std::vector<std::string> calls;
    bool closes;
};

struct PanelActions : ConfigMenuModelTest, testing::WithParamInterface<ActionCase> {};

TEST_P(PanelActions, AskTheHostAndCloseOnlyForTheWholeWorkspace) {
    addWorkspace("W");
    model.setup("W");
    const ConfigMenuEffect effect = GetParam().act(model);
    // The whole list is compared, so an extra request fails the case as well. The host has been
    // listening since before the workspace was added, so this also shows that adding it and
    // setting up the panel record nothing.
    EXPECT_EQ(host.calls, GetParam().calls);
    EXPECT_EQ(effect.close, GetParam().closes);
}

using PadAction = MainPadActions::PadAction;
// Delete, Hibernate and PrivateMode close the panel, and the other actions leave it open. Turning
// notifications off is stored as badgeOnly on, which is why both the switch and the button expect
// "badgeOnly W on".
INSTANTIATE_TEST_SUITE_P(
    Table, PanelActions,
    testing::Values(
        ActionCase{"Delete", [](auto& m) { return m.deleteWorkspace(); }, {"close W"}, true},
        ActionCase{"Hibernate", [](auto& m) { return m.hibernateWorkspace(); }, {"offload W"}, true},
        ActionCase{"SoundOff", [](auto& m) { return m.soundSwitched(false); }, {"sound W off"}, false},
        ActionCase{"NotificationsSwitchOff",
                   [](auto& m) { return m.notificationsSwitched(false); },
                   {"badgeOnly W on"},
                   false},
        ActionCase{"Home", [](auto& m) { return m.runPadAction(PadAction::goHome); }, {"home W"}, false},
        ActionCase{"Back", [](auto& m) { return m.runPadAction(PadAction::goBack); }, {"back W"}, false},
        ActionCase{"Refresh", [](auto& m) { return m.refreshPad(); }, {"refresh W"}, false},
        ActionCase{"NotificationButton", [](auto& m) { return m.toggleNotifications(); }, {"badgeOnly W on"}, false},
        ActionCase{"PrivateMode", [](auto& m) { return m.togglePrivateMode(); }, {"private W on"}, true},
        ActionCase{"Shortcut", [](auto& m) { return m.editShortcut(); }, {"shortcut W"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigMenuModelTest, TitleShowsAWorkspaceNotInFrontAndOnlyClosesForTheOneInFront) {
    addWorkspace("W");
    model.setup("W");
    EXPECT_TRUE(model.padTitleClicked().close);
    EXPECT_THAT(host.calls, ElementsAre("show W"));
    host.mainPadShown = true;
    EXPECT_TRUE(model.padTitleClicked().close);
    // The list still holds only the first click's request: with the main pad in front, the second
    // click just closes the panel.
    EXPECT_THAT(host.calls, ElementsAre("show W"));
}

TEST_F(ConfigMenuModelTest, HibernatingLeavesTheSwitchOffAndRefreshingSetsItOn) {
    addWorkspace("W");
    model.setup("W");
    // The switch shows the reverse of the host's answer: offloaded true gives awake false, and
    // once the host answers false, the same call gives awake true. Refreshing sets awake to true
    // without such an answer.
    EXPECT_EQ(model.hibernateWorkspace().awake, false);
    host.offloadedAfterToggle = false;
    EXPECT_EQ(model.hibernateWorkspace().awake, true);
    EXPECT_EQ(model.refreshPad().awake, true);
}

TEST_F(ConfigMenuModelTest, NotificationButtonTwiceReturnsToTheFirstValueAndText) {
    addWorkspace("W");
    // This model has no tooltip source at all, so setup and both toggles have to work without
    // calling one.
    ConfigMenuModel panel{store, host.seams(), nullptr};
    panel.setup("W");
    const auto first = panel.toggleNotifications();
    EXPECT_EQ(first.notificationOn, false);
    EXPECT_EQ(first.notificationTooltip, "Notification: Off");
    // The first toggle has already changed the store by the time it returns, and the second one
    // turns that stored value back.
    EXPECT_TRUE(store.workspacePrefs("W")->badgeOnly);
    const auto second = panel.toggleNotifications();
    EXPECT_EQ(second.notificationOn, true);
    EXPECT_EQ(second.notificationTooltip, "Notification: On");
    EXPECT_FALSE(store.workspacePrefs("W")->badgeOnly);
    EXPECT_FALSE(first.close || second.close);
}

TEST_F(ConfigMenuModelTest, AutoRefreshIsStoredAtOnceAndAWorkspaceWithoutPrefsStillWrites) {
    addWorkspace("W");
    model.setup("W");
    // Adding the workspace may have written to the defaults, so the count starts afresh and covers
    // only the switch.
    defaults.forgetWrites();
    model.autoRefreshSwitched(true);
    EXPECT_EQ(store.workspacePrefs("W")->autoRefresh, true);
    // Nothing runs the fake scheduler in this test, so a write that waited for a timer would leave
    // the count at 0.
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);

    model.setup("nowhere");
    model.autoRefreshSwitched(true);
    // The count runs on from the first switch: 1 plus 1. The unknown workspace causes a write but
    // gets no preferences from it.
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 2);
    EXPECT_FALSE(store.workspacePrefs("nowhere"));
}

} // namespace
