// Start-up order, pad loading, the main screen, the first launch, reopen and the favourite scripts.
#include "AppFakes.hpp"
#include "app/AppDelegate.hpp"
#include "state/RecordJson.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

struct StartTest : testing::Test, RestartingCoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    std::size_t at(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) - log.begin(); }
    std::size_t lastAt(const std::string& entry) const {
        return log.size() - 1 - (std::find(log.rbegin(), log.rend(), entry) - log.rbegin());
    }
};

TEST_F(StartTest, FirstLaunchMakesTheIndexPadFirstAndShowsIt) {
    auto& c = run();
    ASSERT_EQ(live.all().size(), 1u);
    EXPECT_EQ(store->padInfos().begin()->second.domainID, kIndexPageID);
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, kIndexPageID);
    const auto index = live.all().front()->padID();
    EXPECT_TRUE(has(index + ".snap"));
    EXPECT_TRUE(c.startup.initialized());
    EXPECT_EQ(defaults.data("NSInitialToolTipDelay"), "50");
}

TEST_F(StartTest, StepsRunInOrderAndUpdateChecksOnlyAfterStartReturns) {
    run();
    prefs->setShortcutCombo({40, 0x900});
    startOnly();
    EXPECT_TRUE(has("opacity"));
    EXPECT_FALSE(has("observers")) << "the pads and what follows them wait for the loop's next turn";
    scheduler.advance(0);
    EXPECT_LT(at("recipes"), at("opacity"));
    EXPECT_LT(at("opacity"), at("observers"));
    EXPECT_LT(at("observers"), at("hotkey.register TavlorenHotKey_"));
    // Registering the hotkeys shows the trackers, which the shown workspace's pad may have shown before.
    EXPECT_LT(at("hotkey.register TavlorenHotKey_"), lastAt("trackers.show"));
    EXPECT_LT(lastAt("trackers.show"), at("prune"));
    EXPECT_LT(at("prune"), at("updates"));
}

TEST_F(StartTest, ASecondRunRestoresTheFocusedWorkspaceAndMakesTheIndexPadAfreshOnlyWhenShown) {
    auto& first = run();
    auto mail = first.workspaces.openPad("mail.example", "", true);
    const std::string mailID = mail->padID();
    const std::string oldIndex = live.all().front()->padID();
    auto& second = run();
    ASSERT_EQ(live.all().size(), 1u);
    EXPECT_EQ(live.all()[0]->padID(), mailID);
    EXPECT_TRUE(has(mailID + ".snap"));
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, store->padInfos().at(mailID).workspaceID);
    EXPECT_EQ(store->indexPagePadID(), "") << "the last run's index pad is not kept";

    second.slides.showWorkspace(kIndexPageID);
    const std::string index = store->indexPagePadID();
    ASSERT_NE(index, "");
    EXPECT_NE(index, oldIndex);
    EXPECT_TRUE(has(index + ".snap"));
    second.slides.showWorkspace(store->padInfos().at(mailID).workspaceID);
    second.slides.showWorkspace("");
    EXPECT_EQ(std::count(log.begin(), log.end(), index + ".made"), 1);
    EXPECT_EQ(live.all().size(), 2u);
}

TEST_F(StartTest, ALoginStartStaysOutAndOnlyBuildsTheTrackers) {
    run();
    steps.atLogin = true;
    run();
    EXPECT_EQ(prefs->globalPrefs().mainState, PadState::Minimized);
    for (const auto& pad : live.all())
        EXPECT_FALSE(has(pad->padID() + ".snap"));
    EXPECT_TRUE(has("trackers.rebuild"));
}

struct DockCase {
    std::optional<std::string> dock;
    std::int64_t expected;
};
struct FirstLaunchDock : StartTest, testing::WithParamInterface<DockCase> {};

TEST_P(FirstLaunchDock, OnlyAPanelOnTheRightMovesThePadLeft) {
    screens.dock = GetParam().dock;
    run();
    EXPECT_EQ(prefs->globalPrefs().mainPosition.rawValue, GetParam().expected);
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, kIndexPageID);
}

TEST_F(StartTest, ALaterLaunchIgnoresThePanelSide) {
    run();
    screens.dock = "right";
    run();
    EXPECT_EQ(prefs->globalPrefs().mainPosition.rawValue, 6);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLaunchDock,
                         testing::Values(DockCase{"right", 5}, DockCase{"left", 6}, DockCase{"bottom", 6},
                                         DockCase{std::nullopt, 6}));

struct ScreenCase {
    std::optional<std::int64_t> stored;
    std::vector<std::uint32_t> attached;
    std::optional<std::uint32_t> underMouse;
    std::optional<std::uint32_t> chosen;
};
struct RestoreScreen : StartTest, testing::WithParamInterface<ScreenCase> {};

TEST_P(RestoreScreen, StoredNumberElseTheScreenUnderTheMouse) {
    const auto c = GetParam();
    run();
    if (c.stored) prefs->setCurrScreenNumber(*c.stored);
    screens.numbers = c.attached;
    screens.underMouse = c.underMouse;
    auto& r = run();
    EXPECT_EQ(r.slides.currMainScreen(), c.chosen);
    if (c.chosen) {
        EXPECT_EQ(prefs->globalPrefs().currScreenNumber, std::int64_t(*c.chosen));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreScreen,
                         testing::Values(ScreenCase{7, {5, 7}, 5, 7}, ScreenCase{9, {5, 7}, 5, 5},
                                         ScreenCase{std::nullopt, {5, 7}, 7, 7},
                                         ScreenCase{9, {5}, std::nullopt, std::nullopt}));

TEST_F(StartTest, SettingTheSameScreenWritesNothing) {
    auto& c = run();
    c.slides.setCurrMainScreen(11);
    const int writes = defaults.totalWrites();
    c.slides.setCurrMainScreen(11);
    c.slides.setCurrMainScreen(std::nullopt);
    EXPECT_EQ(defaults.totalWrites(), writes);
}

TEST_F(StartTest, ThePadsMainScreenIsTheChosenNumberOnlyWhileItIsAttached) {
    screens.numbers = {5, 7};
    auto& c = run();
    c.slides.setCurrMainScreen(7);
    ASSERT_TRUE(mainScreen.screen());
    EXPECT_EQ(mainScreen.screen()->number, 7u);
    EXPECT_EQ(mainScreen.screen()->visibleFrame, (Rect{0, 0, 1920, 1050}));
    screens.numbers = {5};
    EXPECT_FALSE(mainScreen.screen()) << "a screen that is gone is no place for the pads";
    c.slides.setCurrMainPadScreen(padScreens.screens().front());
    EXPECT_EQ(c.slides.currMainScreen(), 5u);
    EXPECT_EQ(prefs->globalPrefs().currScreenNumber, 5);
}

TEST_F(StartTest, TerminationWritesThePads) {
    auto& c = run();
    defaults.remove("padInfos");
    c.startup.terminate();
    EXPECT_TRUE(defaults.data("padInfos"));
}

TEST_F(StartTest, TerminationBeforeThePadsAreMadeKeepsTheStoredPadsAndMakesNone) {
    run().workspaces.openPad("mail.example", "", true);
    coordinators->startup.terminate();
    const std::string before = defaults.data("padInfos").value_or("");
    auto& c = startOnly();
    log.clear();
    c.startup.terminate();
    scheduler.advance(0);
    EXPECT_TRUE(live.all().empty());
    EXPECT_FALSE(c.startup.initialized());
    EXPECT_FALSE(has("observers"));
    EXPECT_FALSE(has("removeObservers")) << "never added";
    EXPECT_EQ(record_json::decodePadInfos(defaults.data("padInfos").value_or("")).value,
              record_json::decodePadInfos(before).value);
}

// A frame waits two seconds for its write; the quit must not drop it.
TEST_F(StartTest, AFrameDraggedJustBeforeTheQuitIsKept) {
    auto& c = run();
    const std::string padID = store->padInfos().begin()->first;
    store->setPadFrame(padID, {12, 34, 560, 780});
    c.startup.terminate();
    const auto stored = record_json::decodePadInfos(defaults.data("padInfos").value_or("")).value;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(padID).padFrame, (Rect{12, 34, 560, 780}));
}

TEST_F(StartTest, ReopenBringsTheHiddenStatusIconBackThenSlidesIn) {
    auto& c = run();
    AppDelegate delegate(c.workspaces, c.slides, *prefs, *documents, shell);
    prefs->setHideStatusIcon(true);
    c.slides.slideOut();
    delegate.handleReopen();
    EXPECT_FALSE(prefs->globalPrefs().hideStatusIcon);
    EXPECT_TRUE(monitor.isInstalled());
}

TEST_F(StartTest, AnAddressFromOutsideOpensThePadOnceAndThenShowsIt) {
    auto& c = run();
    AppDelegate delegate(c.workspaces, c.slides, *prefs, *documents, shell);
    delegate.openSchemeURL({"tavloren://www.example.test/x?a=%26b"});
    ASSERT_EQ(live.all().size(), 2u);
    const auto& record = store->padInfos().at(live.all()[1]->padID());
    EXPECT_EQ(record.domainID, "example.test");
    EXPECT_EQ(record.padURL, "https://www.example.test/x?a=%26b");
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, record.workspaceID);
}

// The launch that handed the address over is answered once the call returns: a slide under way, which holds
// the saves for up to a second, must not keep the workspace from the disk, or a kill then would lose it.
TEST_F(StartTest, AnAddressHandedOverWhileASlideHoldsTheSavesIsOnTheDiskAtOnce) {
    auto& c = run();
    AppDelegate delegate(c.workspaces, c.slides, *prefs, *documents, shell);
    const auto slide = documents->holdSaves();
    delegate.openSchemeURL({"tavloren://example.test/x"});
    const auto pads = record_json::decodePadInfos(defaults.data("padInfos").value_or("")).value;
    ASSERT_TRUE(pads);
    const auto opened = std::find_if(pads->begin(), pads->end(),
                                     [](const auto& entry) { return entry.second.domainID == "example.test"; });
    ASSERT_NE(opened, pads->end()) << "the pad is on disk";
    EXPECT_EQ(opened->second.padURL, "https://example.test/x");
    const auto global = record_json::decodeGlobalPrefs(defaults.data("globalPrefs").value_or("")).value;
    ASSERT_TRUE(global);
    EXPECT_EQ(global->currFocusedWorkspace, opened->second.workspaceID) << "and shown at the next start";
}

// A second launch at start-up: the address must reach the disk before the first page is made, which a busy
// machine can take seconds over; the start then makes and shows it.
struct HandedOverAtStart : StartTest, testing::WithParamInterface<bool> {};

TEST_P(HandedOverAtStart, IsStoredBeforeThePadsAreMadeAndThenMadeAndShown) {
    const bool firstLaunch = GetParam();
    if (!firstLaunch) {
        run().workspaces.openPad("mail.example", "", true);
        coordinators->startup.terminate();
    }
    auto& c = startOnly();
    AppDelegate delegate(c.workspaces, c.slides, *prefs, *documents, shell);
    delegate.openSchemeURL({"tavloren://www.example.test/x"});
    EXPECT_TRUE(live.all().empty()) << "no pad before the stored ones";
    const auto stored = std::find_if(store->padInfos().begin(), store->padInfos().end(),
                                     [](const auto& entry) { return entry.second.domainID == "example.test"; });
    ASSERT_NE(stored, store->padInfos().end());
    const std::string padID = stored->first;
    const std::string workspaceID = stored->second.workspaceID;
    EXPECT_NE(defaults.data("padInfos").value_or("").find("https://www.example.test/x"), std::string::npos)
        << "on disk";

    scheduler.advance(0);
    EXPECT_TRUE(c.startup.initialized());
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, workspaceID) << "not the index page or the last workspace";
    ASSERT_FALSE(live.all().empty());
    EXPECT_EQ(live.all().front()->padID(), padID) << "made first";
    EXPECT_TRUE(has(padID + ".snap"));
}

INSTANTIATE_TEST_SUITE_P(Launches, HandedOverAtStart, testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstLaunch" : "LaterLaunch"; });

struct FavouriteCase {
    std::string domainID;
    std::string script;
};
struct FavouriteScripts : StartTest, testing::WithParamInterface<FavouriteCase> {};

TEST_P(FavouriteScripts, RemovalTellsTheIndexPageWithALiteral) {
    const auto c = GetParam();
    auto& app = run();
    log.clear();
    app.favourites.removeFavoriteRecipe(c.domainID);
    const auto index = live.all().front()->padID();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], index + ".inject e.needDelete = true; e.domainID = " + c.script + ";");
}

INSTANTIATE_TEST_SUITE_P(Table, FavouriteScripts,
                         testing::Values(FavouriteCase{"mail.example", "\"mail.example\""},
                                         FavouriteCase{"a\"b", "\"a\\\"b\""},
                                         FavouriteCase{"a\\b\nc", "\"a\\\\b\\nc\""}));

} // namespace
