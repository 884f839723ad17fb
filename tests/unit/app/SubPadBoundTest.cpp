// The sub pads a workspace keeps: the bound on opening and at start, and restored ones made one per idle turn,
// over the recording fakes and the real store.
#include "app/SubPadBound.hpp"
#include "AppFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Matches a whole log entry, not a part of one, so "s1.close" is not found in "s10.close".
bool has(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// The same domain is used for each pad, so pads differ by ID, workspace and the main flag, which
// are what the bound depends on.
PadInfo pad(const std::string& id, const std::string& workspace, bool main) {
    PadInfo p;
    p.padID = id;
    p.workspaceID = workspace;
    p.domainID = "d.example";
    p.padURL = "https://d.example/" + id;
    p.isMainPad = main;
    return p;
}

// Age is the order of insertion. Workspace A holds s1, s2 and s3 besides its main pad, so a bound
// of 1 leaves 3 - 1 = 2 to close, the oldest first. A kept pad still counts toward the total: with
// a bound of 0 and s3 kept, only s1 and s2 are returned and one sub pad stays over the bound.
TEST(SubPadsPastBound, TheOldestOfTheWorkspacesOwnSubPadsOnly) {
    PadInfoMap pads;
    for (const auto& p : {pad("m", "A", true), pad("s1", "A", false), pad("o", "B", false), pad("s2", "A", false),
                          pad("s3", "A", false)})
        pads.insert_or_assign(p.padID, p);
    EXPECT_EQ(subPadsPastBound(pads, "A", 1), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_TRUE(subPadsPastBound(pads, "A", 3).empty());
    EXPECT_TRUE(subPadsPastBound(pads, "B", 1).empty());
    // The pad kept is passed over; the next oldest go in its place.
    EXPECT_EQ(subPadsPastBound(pads, "A", 1, "s1"), (std::vector<std::string>{"s2", "s3"}));
    EXPECT_EQ(subPadsPastBound(pads, "A", 2, "s2"), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(subPadsPastBound(pads, "A", 0, "s3"), (std::vector<std::string>{"s1", "s2"}));
}

struct SubPadBoundTest : testing::Test, CoordinatorsFixture {};

TEST_F(SubPadBoundTest, APageOpeningWindowsWithoutEndKeepsTheNewestAndClosesTheOldest) {
    addPad("a", "A");
    std::vector<std::string> opened;
    for (std::size_t i = 0; i < kMaxSubPadsPerWorkspace + 5; ++i)
        opened.push_back(
            coordinators.workspaces
                .openSubPadController("a", "d.example", "https://d.example/" + std::to_string(i), std::nullopt, nullptr)
                ->padID());
    // The extra one is the main pad, which does not count against the bound.
    EXPECT_EQ(store.padCount("A"), kMaxSubPadsPerWorkspace + 1);
    // Five more windows were opened than fit, so exactly the first five must be gone. Each of
    // those has to be closed once as a live pad as well as removed from the store.
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const bool kept = i >= 5;
        EXPECT_EQ(store.padInfos().count(opened[i]) == 1, kept) << i;
        EXPECT_EQ(std::count(log.begin(), log.end(), opened[i] + ".close") == 1, !kept) << i;
    }
    EXPECT_EQ(live.all().size(), kMaxSubPadsPerWorkspace + 1);
}

// The workspace is filled exactly to the bound, so one more window forces one out. By age that
// would be s0, but s0 is the opener; closing it would take away the pad whose page asked for the
// window, so s1 goes instead.
TEST_F(SubPadBoundTest, AWindowFromTheOldestSubPadOfAFullWorkspaceClosesTheNextOldestAndNeverItsOpener) {
    addPad("a", "A");
    for (std::size_t i = 0; i < kMaxSubPadsPerWorkspace; ++i)
        addPad("s" + std::to_string(i), "A", false);
    const auto opened = coordinators.workspaces.openSubPadController("s0", "d.example", "https://d.example/call");
    ASSERT_TRUE(opened);
    EXPECT_EQ(store.padCount("A"), kMaxSubPadsPerWorkspace + 1);
    EXPECT_EQ(store.padInfos().count("s0"), 1u);
    EXPECT_FALSE(has(log, "s0.close"));
    EXPECT_EQ(store.padInfos().count("s1"), 0u);
    EXPECT_TRUE(has(log, "s1.close"));
    EXPECT_EQ(store.padInfos().count(opened->padID()), 1u);
}

struct RestoredSubPadsTest : testing::Test, RestartingCoordinatorsFixture {};

// The first run only creates the main pad and its workspace. The sub pads are then put straight
// into the store, past the bound that opening applies, and the second run has to trim them while
// starting.
TEST_F(RestoredSubPadsTest, AtStartTheBoundHoldsAndTheSubPadsComeOnePerIdleTurnAfterTheMainPad) {
    auto& first = run();
    const std::string mainID = first.workspaces.openPad("a.example", "", false)->padID();
    const std::string workspace = store->padInfos().at(mainID).workspaceID;
    prefs->setCurrFocusedWorkspace(workspace);
    // Stored as a page that opened 200 windows left them before the bound.
    for (int i = 0; i < 200; ++i)
        store->addPad(pad("sub" + std::to_string(i), workspace, false));

    run();
    EXPECT_EQ(store->padCount(workspace), kMaxSubPadsPerWorkspace + 1) << "the oldest are not restored";
    // Of 200 stored sub pads the newest 20 survive, sub180 to sub199. These two literal names hold
    // only while kMaxSubPadsPerWorkspace is 20 and must move with it.
    EXPECT_EQ(store->padInfos().count("sub179"), 0u);
    EXPECT_EQ(store->padInfos().count("sub180"), 1u);
    ASSERT_EQ(live.all().size(), 1u) << "the start makes only the main pad";
    EXPECT_EQ(live.all()[0]->padID(), mainID);

    // Counts idle turns until none is left. One sub pad per turn needs at least as many turns as
    // sub pads; the check allows more, since other idle work may take turns too.
    std::size_t turns = 0;
    while (scheduler.runIdle())
        ++turns;
    EXPECT_EQ(live.all().size(), kMaxSubPadsPerWorkspace + 1);
    EXPECT_GE(turns, kMaxSubPadsPerWorkspace);
    for (const auto& made : live.all())
        if (made->padID() != mainID) {
            EXPECT_TRUE(made->shown()) << "its workspace is shown";
        }
}

} // namespace
