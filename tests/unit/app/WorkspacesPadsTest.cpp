// Opening sub pads, closing pads and workspaces, full screen and page icons, against recording pads and
// the real store in memory.
#include "AppFakes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

// Drives the workspace coordinator through opening sub pads, closing pads and workspaces, full
// screen and page icons, then reads the outcome from the store's records, the fake pads' own flags
// and a shared text log. Tests seed pads with addPad, make the call under test, and check both
// what was stored and what was logged. Order is proved by comparing positions in the log, so
// entries left by the seeding are cleared first where they could blur the result. The
// parameterised suites build on the same coordinators fixture but search the log themselves, since
// the helpers here belong to PadsTest.
struct PadsTest : testing::Test, CoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Position of the first matching entry. An entry that was not logged gives log.size(), so it
    // counts as coming after every logged one.
    std::size_t at(const std::string& entry) const {
        return std::size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    // The pad the store holds last: the one just opened.
    const PadInfo& newest() const { return std::prev(store.padInfos().end())->second; }
};

// The opener's zoom of 1.25 must show up on the new record, and since no frame is requested the
// stored one stays Rect{}. Showing the pad also clears the badge of 4 that was set on the
// workspace beforehand.
TEST_F(PadsTest, ASubPadJoinsItsOpenersWorkspaceWithTheOpenersZoomAndShows) {
    addPad("a", "A");
    store.setZoom("a", 1.25);
    store.setBadge("A", 4);
    // A maker that yields no view is enough, because the factory only notes the ID of the pad that
    // was given one.
    PadContentMaker content = [](const std::string&, const std::string&) { return nullptr; };
    auto pad = coordinators.workspaces.openSubPadController("a", "d.example", "https://d.example/thread", std::nullopt,
                                                            content);
    ASSERT_TRUE(pad);
    const PadInfo& record = newest();
    EXPECT_EQ(record.workspaceID, "A");
    EXPECT_FALSE(record.isMainPad);
    EXPECT_EQ(record.padURL, "https://d.example/thread");
    EXPECT_EQ(record.padOrigURL, std::optional<std::string>("https://d.example/thread"));
    EXPECT_EQ(record.zoom, 1.25);
    EXPECT_EQ(record.padFrame, Rect{});
    EXPECT_EQ(record.offloaded, std::optional<bool>(false));
    EXPECT_EQ(factory.withContent, std::vector<std::string>{record.padID}) << "the opener's content maker";
    EXPECT_TRUE(pad->shown());
    // at() throws for an unknown workspace, so this needs the runtime entry to survive with just
    // its badge reset.
    EXPECT_FALSE(store.workspaceRuntimeInfos().at("A").badge);
    EXPECT_TRUE(monitor.isInstalled());
}

// The address mapping overrides the opener's workspace: the opener lives in A, but the new pad
// goes to B. As B has no pad yet, the new one becomes its main pad, and the focus moves to B with
// it.
TEST_F(PadsTest, ANewWindowMappedToAWorkspaceWithoutPadsBecomesItsShownMainPad) {
    addPad("a", "A");
    padRecipes.workspaceForAddress["https://d.example/other"] = "B";
    auto pad = coordinators.workspaces.openSubPadController("a", "d.example", "https://d.example/other",
                                                            Rect{10, 10, 500, 400}, nullptr);
    ASSERT_TRUE(pad);
    EXPECT_TRUE(newest().isMainPad);
    EXPECT_EQ(newest().workspaceID, "B");
    EXPECT_EQ(newest().padFrame, Rect{}) << "the requested frame is not used";
    EXPECT_TRUE(has(newest().padID + ".snap"));
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "B");
}

// With takesContent off the pad cannot use the page's view, so opening has to undo itself: no pad
// is returned, the one already made is closed, and neither the store nor the live pads keep a
// trace of it.
TEST_F(PadsTest, AWindowWhosePadTakesNoViewFromThePageLeavesNothingStored) {
    addPad("a", "A");
    factory.takesContent = false;
    PadContentMaker content = [](const std::string&, const std::string&) { return nullptr; };
    EXPECT_FALSE(coordinators.workspaces.openSubPadController("a", "d.example", "file:///tmp/report.pdf", std::nullopt,
                                                              content));
    EXPECT_EQ(store.padInfos().size(), 1u) << "only the opener's record";
    // An ASSERT, because the next line indexes the first element and must not run on an empty
    // vector.
    ASSERT_EQ(factory.withContent.size(), 1u);
    EXPECT_TRUE(has(factory.withContent[0] + ".close"));
    EXPECT_EQ(live.all().size(), 1u);
}

// The opener's record supplies the workspace and zoom, so without one the call gives up before the
// factory makes a pad.
TEST_F(PadsTest, AnOpenerWithoutARecordOpensNothing) {
    EXPECT_FALSE(
        coordinators.workspaces.openSubPadController("gone", "d.example", "https://d.example/", std::nullopt, nullptr));
    EXPECT_TRUE(store.padInfos().empty());
    EXPECT_TRUE(factory.made.empty());
}

struct FrameCase {
    const char* name;
    Rect frame;
    // Expected both in the log, as an applyFrame entry, and in the record, as the stored frame; a
    // dropped frame leaves Rect{} there.
    bool kept;
};
struct RequestedFrameTest : testing::TestWithParam<FrameCase>, CoordinatorsFixture {};
TEST_P(RequestedFrameTest, IsKeptOnlyWhenNotZeroAndOnTheMainScreen) {
    addPad("a", "A");
    coordinators.slides.setCurrMainScreen(11);
    auto pad =
        coordinators.workspaces.openSubPadController("a", "d.example", "https://d.example/", GetParam().frame, nullptr);
    ASSERT_TRUE(pad);
    const PadInfo& record = std::prev(store.padInfos().end())->second;
    const bool applied = std::find(log.begin(), log.end(), record.padID + ".applyFrame") != log.end();
    EXPECT_EQ(applied, GetParam().kept);
    EXPECT_EQ(record.padFrame, GetParam().kept ? GetParam().frame : Rect{});
}
// A frame needs a real overlap with the screen. Starting at x 1800 with width 500 still covers
// part of it and is kept, while x 1920 merely meets the edge and is dropped. Only a frame that is
// zero throughout counts as not requested, so {0, 0, 500, 400} is applied at the corner. A NaN
// coordinate drops the whole frame.
INSTANTIATE_TEST_SUITE_P(Frames, RequestedFrameTest,
                         testing::Values(FrameCase{"onScreen", {100, 100, 500, 400}, true},
                                         FrameCase{"partlyOnScreen", {1800, 900, 500, 400}, true},
                                         FrameCase{"zero", {0, 0, 0, 0}, false},
                                         FrameCase{"sizeWithoutPlace", {0, 0, 500, 400}, true},
                                         FrameCase{"whollyOffScreen", {3000, 100, 500, 400}, false},
                                         FrameCase{"touchingTheEdgeOnly", {1920, 100, 500, 400}, false},
                                         FrameCase{"notFinite", {NAN, 100, 500, 400}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the second argument true, closing the main pad takes the sub pad and the workspace's group
// along, while B keeps its pad.
TEST_F(PadsTest, ClosingAMainPadWithItsWorkspaceClosesEveryPadOfIt) {
    auto a = addPad("a", "A");
    auto sub = addPad("as", "A", false);
    auto b = addPad("b", "B");
    coordinators.workspaces.closePad("a", true);
    EXPECT_TRUE(a->closed_);
    EXPECT_TRUE(sub->closed_);
    EXPECT_FALSE(b->closed_);
    EXPECT_EQ(store.padCount("A"), 0u);
    // It was not in front: nothing else is shown, nor made for that.
    EXPECT_EQ(store.padInfos().size(), 1u);
    EXPECT_EQ(store.indexPagePadID(), "");
    EXPECT_FALSE(store.workspaceGroup("A"));
    EXPECT_EQ(live.all().size(), 1u);
}

// The request to close the workspace counts only for a main pad. For a sub pad it is ignored, and
// the group of A stays.
TEST_F(PadsTest, ClosingASubPadClosesOnlyThatPadEvenWhenTheWorkspaceIsAsked) {
    auto a = addPad("a", "A");
    auto sub = addPad("as", "A", false);
    coordinators.workspaces.closePad("as", true);
    EXPECT_TRUE(sub->closed_);
    EXPECT_FALSE(a->closed_);
    EXPECT_EQ(store.padInfos().count("as"), 0u);
    EXPECT_EQ(live.pad("as"), nullptr);
    EXPECT_TRUE(store.workspaceGroup("A"));
}

// With the second argument false the sub pad outlives its main pad, so a workspace may hold pads
// without having a main one.
TEST_F(PadsTest, ClosingAMainPadAloneLeavesItsWorkspacesOtherPads) {
    auto a = addPad("a", "A");
    auto sub = addPad("as", "A", false);
    coordinators.workspaces.closePad("a", false);
    EXPECT_TRUE(a->closed_);
    EXPECT_FALSE(sub->closed_);
    EXPECT_EQ(store.padInfos().count("as"), 1u);
}

TEST_F(PadsTest, ClosingAWorkspaceShowsTheNextOneFirstThenRemovesEverythingItLeft) {
    addPad("i", kIndexPageID);
    addPad("a", "A");
    addPad("as", "A", false);
    // A has to be the focused workspace, or closing it would not bring another one forward and
    // there would be no snap to compare.
    prefs.setCurrFocusedWorkspace("A");
    // The notification and the badge are seeded so that their removal can be seen after the close.
    notes.add(NotificationInfo{.workspaceID = "A", .id = 1});
    store.setBadge("A", 2);
    // Drops whatever the seeding logged, so the positions below come from the close alone.
    log.clear();
    coordinators.workspaces.closeWorkspace("A");
    // The index page is shown while the workspace's pads are still open, then they close.
    EXPECT_LT(at("i.snap"), at("a.close"));
    EXPECT_LT(at("a.close"), at("as.close"));
    EXPECT_LT(at("as.close"), at("data.remove A"));
    EXPECT_TRUE(has("icons.forget A"));
    EXPECT_EQ(notes.totalUnreadCount(), 0);
    // Accepts either outcome, the runtime entry gone or still there without a badge. The count
    // comes first because at() would throw on a missing entry.
    EXPECT_FALSE(store.workspaceRuntimeInfos().count("A") && store.workspaceRuntimeInfos().at("A").badge);
    EXPECT_EQ(store.padInfos().size(), 1u);
    EXPECT_FALSE(store.workspacePrefs("A"));
}

struct FocusCase {
    const char* name;
    const char* focused;
    const char* closed;
    const char* shown;
};
struct CloseFocusTest : testing::TestWithParam<FocusCase>, CoordinatorsFixture {};
TEST_P(CloseFocusTest, ShowsThePreviousElseTheNextElseTheIndexPageOnlyForTheFocusedOne) {
    // The index page is there in each case, so picking it although a neighbouring workspace exists
    // would be noticed.
    addPad("i", kIndexPageID);
    for (const char* id : {"A", "B", "C"})
        addPad(std::string("m") + id, id);
    prefs.setCurrFocusedWorkspace(GetParam().focused);
    coordinators.workspaces.closeWorkspace(GetParam().closed);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, GetParam().shown);
}
// With A, B and C open, closing focused B goes back to A. A has nothing before it, so closing it
// goes on to B. Closing A while C is focused leaves the focus on C.
INSTANTIATE_TEST_SUITE_P(Choices, CloseFocusTest,
                         testing::Values(FocusCase{"focusedGoesToPrevious", "B", "B", "A"},
                                         FocusCase{"firstGoesToNext", "A", "A", "B"},
                                         FocusCase{"notFocusedLeavesTheFocusedOne", "C", "A", "C"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Entering full screen puts the index page in front and minimizes the main state, so the workspace
// no longer shows beside the full screen pad. Leaving it focuses the pad's own workspace again.
TEST_F(PadsTest, FullScreenShowsTheIndexPageAndSlidesOutThenLeavingShowsThePadsWorkspace) {
    addPad("i", kIndexPageID);
    auto a = addPad("a", "A");
    coordinators.slides.showWorkspace("A");
    coordinators.workspaces.setPadFullscreen("a", true);
    EXPECT_TRUE(a->fullscreen_);
    EXPECT_TRUE(store.workspaceRuntimeInfos().at("A").inFullscreen);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, kIndexPageID);
    EXPECT_EQ(prefs.globalPrefs().mainState, PadState::Minimized);

    coordinators.workspaces.setPadFullscreen("a", false);
    EXPECT_FALSE(a->fullscreen_);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
}

// No icon load is logged, as the workspace's icon follows its main pad only. The log is not
// cleared here because addPad writes nothing to it.
TEST_F(PadsTest, APageIconOfASubPadIsOnlyStored) {
    addPad("a", "A");
    addPad("as", "A", false);
    coordinators.workspaces.updatePadInfo("as", "https://d.example/icon.png", true);
    EXPECT_EQ(store.padInfos().at("as").padPrimaryIcon, "https://d.example/icon.png");
    EXPECT_TRUE(log.empty());
}

struct IconCase {
    const char* name;
    const char* icon;
    bool reachesFavourite;
    // Defaults to false so that cases about the address alone can leave it out.
    bool privateWorkspace = false;
};
struct MainPadIconTest : testing::TestWithParam<IconCase>, CoordinatorsFixture {};
TEST_P(MainPadIconTest, LoadsTheWorkspaceIconAndFillsTheFavouriteOnlyFromTheWeb) {
    // The favourite must exist before the icon arrives; updatePadInfo is expected to fill it, and
    // the ASSERT below stops the test if it is missing.
    indexPage.addFavRecipe("d.example", "https://d.example/");
    addPad("a", "A");
    store.setPrivateMode("A", GetParam().privateWorkspace);
    log.clear();
    coordinators.workspaces.updatePadInfo("a", GetParam().icon, true);
    EXPECT_EQ(store.padInfos().at("a").padPrimaryIcon, GetParam().icon);
    // The workspace icon is loaded in each case, including those where the favourite is left
    // alone.
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("icons.load A ") + GetParam().icon), log.end());
    const auto favourite = indexPage.favRecipe("d.example");
    ASSERT_TRUE(favourite);
    EXPECT_EQ(favourite->icon == GetParam().icon, GetParam().reachesFavourite);
}
// Only an https address from an ordinary workspace reaches the favourite. Data and file addresses
// stay out, and so does an https address when the workspace is private.
INSTANTIATE_TEST_SUITE_P(Icons, MainPadIconTest,
                         testing::Values(IconCase{"https", "https://d.example/i.png", true},
                                         IconCase{"data", "data:image/png;base64,AAAA", false},
                                         IconCase{"file", "file:///tmp/i.png", false},
                                         IconCase{"privateWorkspace", "https://d.example/i.png?token=t", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty address is turned away before the icon loader is asked, which the empty log shows.
TEST_F(PadsTest, AnEmptyIconAddressChangesNothing) {
    addPad("a", "A");
    coordinators.workspaces.updatePadInfo("a", "", true);
    EXPECT_EQ(store.padInfos().at("a").padPrimaryIcon, "");
    EXPECT_TRUE(log.empty());
}

} // namespace
