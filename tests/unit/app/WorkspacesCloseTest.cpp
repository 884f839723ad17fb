// Closing pads and whole workspaces against recording pads: which workspace comes to the front, and what
// is left of the closed one in the list of controllers and in the store.
#include "AppFakes.hpp"
#include "state/Consts.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// The fixture starts without pads; each test adds those it needs, and the index page only where
// closing may have to fall back to it.
struct CloseTest : testing::Test, CoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Asks the store and not the list of controllers, as a workspace can remain in the sidebar
    // after its pad has been closed.
    bool inSidebar(const std::string& workspaceID) const { return store.workspaceGroup(workspaceID).has_value(); }
};

struct FocusCase {
    const char* name;
    // The ids are single capital letters, because the test derives each pad's id from the first
    // letter alone: "B" gets the pad "b".
    std::vector<std::string> workspaces; // in sidebar order, each with its main pad "<id lower-case>"
    std::string focused;
    std::string closed;
    std::string shownAfter; // focused workspace afterwards
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

struct FocusAfterClosing : CloseTest, testing::WithParamInterface<FocusCase> {};

// Each case shows one workspace, closes a main pad together with its workspace and then checks the
// focus, the store and the list of controllers.
TEST_P(FocusAfterClosing,
       TheFocusedWorkspaceGivesWayToItsPreviousThenItsNextThenTheIndexPageAndAnotherLeavesItInFront) {
    const auto& c = GetParam();
    // The index page is a workspace with a main pad of its own, which makes it available as the
    // last resort.
    addPad("index", kIndexPageID, true, kIndexPageID);
    for (const auto& w : c.workspaces)
        addPad(std::string(1, char(std::tolower(w[0]))), w);
    coordinators.slides.showWorkspace(c.focused);
    // Without this starting point the check of the focus after closing would say nothing.
    ASSERT_EQ(prefs.globalPrefs().currFocusedWorkspace, c.focused);

    const std::string mainPad(1, char(std::tolower(c.closed[0])));
    // With true the main pad takes its workspace along; with false only the pad would go.
    coordinators.workspaces.closePad(mainPad, true);

    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, c.shownAfter);
    // The index page's pad has a fixed id that does not follow the one-letter rule.
    const std::string shownPad =
        c.shownAfter == kIndexPageID ? "index" : std::string(1, char(std::tolower(c.shownAfter[0])));
    EXPECT_TRUE(has(shownPad + ".snap"));
    EXPECT_FALSE(inSidebar(c.closed));
    EXPECT_EQ(live.pad(mainPad), nullptr);
}

// With A, B, C in the sidebar, closing B shows A, its previous one. A has none before it, so B
// follows, and C gives way to B. A alone leaves only the index page. Closing C while A is shown
// changes nothing in front.
INSTANTIATE_TEST_SUITE_P(Table, FocusAfterClosing,
                         testing::Values(FocusCase{"MiddleGoesToPrevious", {"A", "B", "C"}, "B", "B", "A"},
                                         FocusCase{"FirstGoesToNext", {"A", "B", "C"}, "A", "A", "B"},
                                         FocusCase{"LastGoesToPrevious", {"A", "B", "C"}, "C", "C", "B"},
                                         FocusCase{"OnlyOneGoesToTheIndexPage", {"A"}, "A", "A", kIndexPageID},
                                         FocusCase{"BehindTheShownOneLeavesItInFront", {"A", "B", "C"}, "A", "C", "A"}),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(CloseTest, ClosingAWorkspaceClosesItsSubPadsAndDropsItsRecordsNotesAndBadge) {
    addPad("index", kIndexPageID, true, kIndexPageID);
    // The returned pointers keep the controllers alive after closing, so their closed_ flags can
    // still be read once the live list has let them go.
    auto a = addPad("a", "A");
    auto aSub = addPad("as", "A", false);
    auto b = addPad("b", "B");
    coordinators.slides.showWorkspace("A");
    store.setBadge("A", 4);
    notes.add(NotificationInfo{.workspaceID = "A", .id = 1});

    coordinators.workspaces.closePad("a", true);

    EXPECT_TRUE(a->closed_);
    EXPECT_TRUE(aSub->closed_);
    EXPECT_FALSE(b->closed_);
    // The index page and "b" remain.
    EXPECT_EQ(live.all().size(), 2u);
    EXPECT_FALSE(store.padInfos().contains("a"));
    EXPECT_FALSE(store.padInfos().contains("as"));
    EXPECT_EQ(notes.totalUnreadCount(), 0);
    EXPECT_FALSE(store.workspaceRuntimeInfos().contains("A"));
    // The pads are in again, on the workspace that took its place.
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "B");
    EXPECT_TRUE(monitor.isInstalled());
}

TEST_F(CloseTest, TheClosedWorkspacesPadsAreNeitherHiddenNorSlidByTheShowThatReplacesIt) {
    addPad("index", kIndexPageID, true, kIndexPageID);
    addPad("a", "A");
    addPad("b", "B");
    coordinators.slides.showWorkspace("B");
    // Clearing the log drops the entries of the first show, in which "b" did snap into place.
    log.clear();
    coordinators.workspaces.closePad("b", true);
    // The workspace being closed must already be left out when its neighbour is shown, or that
    // show would handle "b" like any pad that leaves the front.
    EXPECT_FALSE(has("b.hide"));
    EXPECT_FALSE(has("b.snap"));
    EXPECT_TRUE(has("b.close"));
    EXPECT_TRUE(has("a.snap"));
}

TEST_F(CloseTest, AWorkspaceDeletedBehindTheShownOneLeavesTheShownPadAsItIs) {
    addPad("index", kIndexPageID, true, kIndexPageID);
    auto a = addPad("a", "A");
    auto c = addPad("c", "C");
    coordinators.slides.showWorkspace("A");
    log.clear();

    // This takes the id of the workspace, where closePad takes that of a pad.
    coordinators.workspaces.closeWorkspace("C"); // its settings panel's Delete

    EXPECT_TRUE(c->closed_);
    EXPECT_FALSE(inSidebar("C"));
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
    EXPECT_TRUE(a->shown());
    EXPECT_FALSE(has("a.hide"));
    EXPECT_FALSE(has("index.snap")) << "the index page never came forward";
}

TEST_F(CloseTest, WithoutTheWorkspaceOnlyThePadGoes) {
    addPad("index", kIndexPageID, true, kIndexPageID);
    auto a = addPad("a", "A");
    auto aSub = addPad("as", "A", false);
    coordinators.slides.showWorkspace("A");

    coordinators.workspaces.closePad("as", true); // a sub pad never takes its workspace
    EXPECT_TRUE(aSub->closed_);
    EXPECT_FALSE(a->closed_);
    EXPECT_TRUE(inSidebar("A"));

    coordinators.workspaces.closePad("a", false);
    EXPECT_TRUE(a->closed_);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A") << "nothing else is shown";
}

} // namespace

namespace {

// One icon report and its two possible effects: on the workspace's picture and on the favourite in
// the index page.
struct IconCase {
    const char* name;
    bool mainPad;
    std::string icon;
    bool loadsWorkspaceIcon;
    bool fillsFavourite;
};

struct PageIcons : CloseTest, testing::WithParamInterface<IconCase> {};

TEST_P(PageIcons, AMainPadsIconReachesItsWorkspacePictureAndAnEmptyFavourite) {
    const auto& c = GetParam();
    addPad("m", "M", true, "mail.example");
    // The sub pad shares workspace and domain with the main pad, so only its role can explain a
    // different outcome.
    addPad("s", "M", false, "mail.example");
    // The favourite starts without an icon, which is the condition for filling it from the page.
    indexPage.addFavRecipe("mail.example", "https://mail.example/");
    const std::string padID = c.mainPad ? "m" : "s";

    // The last argument marks the icon as the primary one, so it lands in padPrimaryIcon.
    coordinators.workspaces.updatePadInfo(padID, c.icon, true);

    EXPECT_EQ(store.padInfos().at(padID).padPrimaryIcon, c.icon);
    // The pad's record takes the icon in all three cases, but only the main pad passes it on to
    // the workspace.
    EXPECT_EQ(shell.loadedIcons.size(), c.loadsWorkspaceIcon ? 1u : 0u);
    if (c.loadsWorkspaceIcon) {
        EXPECT_EQ(shell.loadedIcons.front(), "M primary " + c.icon + " 1");
        EXPECT_EQ(shell.iconRefreshes, std::vector<std::string>{"M"});
    }
    const auto& favourite = indexPage.indexPagePrefs().favRecipes.front();
    // The comparison is checked in both directions: where the favourite should not be filled, its
    // icon must differ from the reported one. An icon given as a data address reaches the
    // workspace's picture but not the favourite.
    EXPECT_EQ(favourite.icon == c.icon, c.fillsFavourite);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageIcons,
    testing::Values(IconCase{"MainPadHttpsIcon", true, "https://mail.example/favicon.png", true, true},
                    IconCase{"MainPadDataIcon", true, "data:image/png;base64,AAAA", true, false},
                    IconCase{"SubPadIcon", false, "https://mail.example/favicon.png", false, false}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(CloseTest, AnEmptyIconOrAnUnknownPadChangesNothing) {
    addPad("m", "M", true, "mail.example");
    coordinators.workspaces.updatePadInfo("m", "", true);
    // No pad with this id exists, and the call must return without loading a picture.
    coordinators.workspaces.updatePadInfo("nobody", "https://x.example/i.png", true);
    EXPECT_TRUE(store.padInfos().at("m").padPrimaryIcon.empty());
    EXPECT_TRUE(shell.loadedIcons.empty());
}

// A page closing its own pad hands over the id text of the content that goes with the pad.
TEST_F(CloseTest, ClosingAPadWithItsOwnIdTextStillRemovesItsRecord) {
    addPad("a", "A");
    auto sub = addPad("as", "A", false);
    // Makes the fake pad drop its id text when it closes, as happens when a page goes away
    // together with its content.
    sub->forgetsIdOnClose_ = true;
    // A reference, not a copy: the text changes under closePad while it works. It therefore has to
    // keep the id for itself before closing the pad, or it would look for the wrong record
    // afterwards. The pointer held by the test keeps the pad itself alive.
    const std::string& ownID = sub->padID();
    coordinators.workspaces.closePad(ownID, true);
    EXPECT_FALSE(store.padInfos().contains("as"));
    EXPECT_EQ(live.pad("as"), nullptr);
    EXPECT_TRUE(store.padInfos().contains("a"));
}

// A stored pad whose address closes it asks to close while it is being set up, before it is listed.
TEST_F(CloseTest, APadThatAsksToCloseDuringItsSetUpClosesOnceListed) {
    addPad("a", "A");
    // The record is stored by hand so that makePadController, and not the fixture, builds the
    // controller.
    PadInfo p;
    p.padID = "as";
    p.workspaceID = "A";
    p.domainID = "d.example";
    store.addPad(p);
    // The hook runs in the middle of makePadController, when the live list does not contain the
    // pad yet.
    factory.duringSetup = [this](const std::string& padID) { coordinators.workspaces.closePad(padID, true); };
    auto made = coordinators.workspaces.makePadController("as", false);
    // The hook is taken away so that no pad made later closes itself.
    factory.duringSetup = nullptr;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(live.pad("as"), made) << "listed for its maker first";
    // The close asked for during set-up waits for the next turn, when the pad can be found in the
    // list and closed in the usual way.
    scheduler.advance(0);
    // The factory still holds the controller, which the live list has already dropped.
    EXPECT_TRUE(factory.made.at("as")->closed_);
    EXPECT_FALSE(store.padInfos().contains("as"));
    EXPECT_EQ(live.pad("as"), nullptr);
    EXPECT_TRUE(store.padInfos().contains("a"));
}

} // namespace
