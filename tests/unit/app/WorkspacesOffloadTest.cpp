// Offloading and waking workspaces, turning a sub pad into a main pad and pads following their page to
// another workspace, against recording pads and the real store in memory.
#include "AppFakes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

struct OffloadTest : testing::Test, CoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // The position of the first such entry, for checking the order of two events. An entry that
    // was not logged yields log.size(), which lies behind every real position.
    std::size_t at(const std::string& entry) const {
        return std::size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    // Throws if the pad has no record, so a record removed by mistake fails the test at once.
    const PadInfo& record(const std::string& id) const { return store.padInfos().at(id); }
    // The order of the controllers, which is independent of the order of the workspaces in the
    // sidebar.
    std::vector<std::string> padOrder() const {
        std::vector<std::string> ids;
        for (const auto& pad : live.all())
            ids.push_back(pad->padID());
        return ids;
    }
    std::vector<std::string> groupOrder() const {
        std::vector<std::string> ids;
        // A group without a workspace id appears as an empty text, so it still takes its place in
        // the comparison.
        for (const auto& group : store.workspaceInfos().workspaceGroups)
            ids.push_back(group.workspaceID.value_or(""));
        return ids;
    }
};

TEST_F(OffloadTest, AMainPadWithoutTheFlagOffloadsAndTheSameCallWakesTheWholeWorkspace) {
    addPad("m", "A");
    addPad("s", "A", false);
    addPad("other", "B");
    PadInfo stored = record("m");
    // The record is copied, stripped of its flag and stored anew, while the controller stays as it
    // is. A missing flag must count as awake, so the first call offloads.
    stored.offloaded.reset();
    store.removePad("m");
    store.addPad(stored);
    notes.add(NotificationInfo{.workspaceID = "A", .id = 1});
    store.setBadge("A", 3);
    log.clear();

    // The call is a switch, and its answer is the new state: true for offloaded, false for awake.
    EXPECT_TRUE(coordinators.workspaces.setWorkspaceOffloaded("A"));
    EXPECT_EQ(record("m").offloaded, std::optional<bool>(true));
    EXPECT_TRUE(has("m.setup kept")) << "the page gives way to the placeholder";
    EXPECT_TRUE(has("s.close"));
    EXPECT_LT(at("s.close"), at("memory.release A")) << "given back once the pages are closed";
    EXPECT_THAT(padOrder(), ElementsAre("m", "other")) << "the closed sub pad is out of the list";
    EXPECT_TRUE(store.padInfos().count("s")) << "and still stored";
    EXPECT_EQ(notes.unreadCount("A"), 0);
    // Offloading clears the badge of 3 but keeps the workspace's entry, which closing the
    // workspace would drop.
    EXPECT_FALSE(store.workspaceRuntimeInfos().at("A").badge);
    EXPECT_THAT(log, Not(Contains("other.setup kept")));

    log.clear();
    EXPECT_FALSE(coordinators.workspaces.setWorkspaceOffloaded("A"));
    EXPECT_EQ(record("m").offloaded, std::optional<bool>(false));
    EXPECT_TRUE(has("m.setup"));
    EXPECT_TRUE(has("s.made")) << "the sub pad comes back with its workspace";
    // The sub pad's controller is built afresh on waking and joins at the end of the list, behind
    // "other".
    EXPECT_THAT(padOrder(), ElementsAre("m", "other", "s"));
    EXPECT_TRUE(coordinators.workspaces.setWorkspaceOffloaded("A")) << "a third call offloads again";
}

TEST_F(OffloadTest, AWorkspaceThatIsNotShownIsOrderedOutAfterItsContentIsSetUp) {
    auto shown = addPad("a", "A");
    addPad("b", "B");
    coordinators.slides.showWorkspace("A");
    log.clear();

    coordinators.workspaces.setWorkspaceOffloaded("B");
    ASSERT_TRUE(has("b.setup kept"));
    // The pad is hidden after its content has been set up, so the set-up cannot leave it in view
    // while "A" is in front.
    EXPECT_LT(at("b.setup kept"), at("b.hide"));
    coordinators.workspaces.setWorkspaceOffloaded("A");
    EXPECT_TRUE(has("a.setup kept"));
    EXPECT_FALSE(has("a.hide")) << "the shown pad stays in";

    log.clear();
    // The second call for "B" wakes it, and the same order must hold when a real page is loaded in
    // place of the placeholder.
    coordinators.workspaces.setWorkspaceOffloaded("B");
    EXPECT_LT(at("b.setup"), at("b.hide")) << "woken, the hidden pad starts loading out of sight";
}

TEST_F(OffloadTest, SubPadsOfAShownWorkspaceShowAgainWhenItWakes) {
    addPad("m", "A");
    addPad("s", "A", false);
    coordinators.slides.showWorkspace("A");
    coordinators.workspaces.setWorkspaceOffloaded("A");
    log.clear();
    coordinators.workspaces.setWorkspaceOffloaded("A");
    // The sub pad is looked up again through the factory, because offloading closed the first
    // controller and waking made another under the same id.
    EXPECT_TRUE(factory.made.at("s")->shown());
}

TEST_F(OffloadTest, TheEmptyIdAnswersFalseAndChangesNothing) {
    addPad("m", "A");
    // False is also the answer for a woken workspace, so the log and the record are checked too.
    EXPECT_FALSE(coordinators.workspaces.setWorkspaceOffloaded(""));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(record("m").offloaded, std::optional<bool>(false));
}

struct TurnIntoMainTest : OffloadTest {
    void SetUp() override {
        addPad("a", "A");
        addPad("m", "B");
        // "s" is the pad to be promoted. It stands between "m" and "c" in the list, which lets the
        // tests see whether its successor keeps that place.
        addPad("s", "B", false, "chat.example");
        addPad("c", "C");
        store.setPadURL("s", "https://www.chat.example/room/4");
        store.setPadIcon("s", "https://chat.example/p.png", true);
        store.setPadIcon("s", "https://chat.example/s.png", false);
        padRecipes.ownDomainForAddress["https://www.chat.example/room/4"] = "chat.example";
        // The error state is set on the old controller so that a test can see it carried over to
        // the new one.
        factory.made.at("s")->errored_ = true;
        log.clear();
    }
};

TEST_F(TurnIntoMainTest, TheSubPadBecomesTheMainPadOfANewWorkspaceRightUnderItsFormerOne) {
    coordinators.workspaces.turnIntoMainPad("s");
    EXPECT_TRUE(log.empty()) << "nothing happens before the main loop turns";
    EXPECT_FALSE(record("s").isMainPad);
    // Earlier writes are forgotten here, so the counts below cover only the turn in which the
    // change is made.
    defaults.forgetWrites();
    scheduler.advance(0);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1) << "one change of the pads, written once";
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    EXPECT_FALSE(has("s.restart")) << "a public workspace's page runs on";

    const PadInfo& pad = record("s");
    EXPECT_TRUE(pad.isMainPad);
    EXPECT_TRUE(pad.hideOnBlur);
    EXPECT_EQ(pad.domainID, "chat.example");
    // The new id is the domain followed by "-own1", which keeps it apart from the domain's plain
    // name.
    EXPECT_EQ(pad.workspaceID, "chat.example-own1");
    EXPECT_THAT(groupOrder(), ElementsAre("A", "B", "chat.example-own1", "C"));
    EXPECT_THAT(padOrder(), ElementsAre("a", "m", "s", "c")) << "the new coordinators takes the old one's place";

    // A sub pad cannot simply be relabelled: a main controller is made under the same id, takes
    // over the page, and the old controller closes.
    ASSERT_EQ(factory.replaced.size(), 1u);
    EXPECT_TRUE(factory.replaced[0]->closed());
    const auto& fresh = factory.made.at("s");
    EXPECT_TRUE(fresh->isMainPad());
    EXPECT_TRUE(fresh->loaded());
    EXPECT_TRUE(fresh->errored());
    // The page has to be in the new controller before that controller is given its identity.
    EXPECT_LT(at("s.adopted by main"), at("s.identity"));
    // Both stored icons are passed on to the new workspace; the final 1 or 0 goes with primary or
    // secondary.
    EXPECT_THAT(shell.loadedIcons, ElementsAre("chat.example-own1 primary https://chat.example/p.png 1",
                                               "chat.example-own1 secondary https://chat.example/s.png 0"));
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "chat.example-own1");
    EXPECT_TRUE(has("s.snap"));
}

TEST_F(TurnIntoMainTest, APrivateWorkspacesSubPadOpensAPrivateWorkspace) {
    // The mode is set on the sub pad's workspace before the change, since the new workspace takes
    // it from there.
    store.setPrivateMode("B", true);
    log.clear();
    coordinators.workspaces.turnIntoMainPad("s");
    scheduler.advance(0);
    const auto prefs = store.workspacePrefs(record("s").workspaceID);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->privateMode, std::optional<bool>(true));
    // A public page may run on, but a private one has loaded with the data of its former workspace
    // and must start over.
    ASSERT_TRUE(has("s.restart")) << "the page starts again in its new workspace's own data";
    EXPECT_LT(at("s.adopted by main"), at("s.restart")) << "the main pad's page, not the closed sub pad's";
}

TEST_F(TurnIntoMainTest, AMainPadOrAPadGoneMeanwhileIsLeftAlone) {
    coordinators.workspaces.turnIntoMainPad("m");
    // This request is valid when made, but the pad closes before the loop turns, so the deferred
    // step has to look the pad up again and find it gone.
    coordinators.workspaces.turnIntoMainPad("s");
    coordinators.workspaces.closePad("s", false);
    scheduler.advance(0);
    EXPECT_EQ(record("m").workspaceID, "B");
    EXPECT_TRUE(factory.replaced.empty());
    EXPECT_THAT(groupOrder(), ElementsAre("A", "B", "C"));
}

struct MoveCase {
    const char* name;
    std::string mover;   // "main" (alone in A) or "sub" (beside A's main pad)
    std::string mapped;  // the workspace the recipe gives for the address
    bool closed;         // the pad ends, its record removed
    bool replaced;       // a main controller takes over the page
    bool renamed;        // A's settings pass to the new id
    std::string focused; // shown afterwards ("" = nothing shown)
};

struct MoveTest : OffloadTest, testing::WithParamInterface<MoveCase> {};

// An address change is dealt with inside the call, so the test does not turn the loop, unlike for
// turnIntoMainPad.
TEST_P(MoveTest, APadFollowsItsPageAsTheRecipeSays) {
    const MoveCase& c = GetParam();
    addPad("z", "Z");
    addPad("a", "A");
    if (c.mover == "sub") addPad("s", "A", false);
    const std::string mover = c.mover == "sub" ? "s" : "a";
    // A setting changed from its default serves as the mark by which "A"'s preferences can be
    // recognised under the new id.
    store.setPlaySound("A", false);
    padRecipes.workspaceForAddress["https://d.example/next"] = c.mapped;
    log.clear();

    coordinators.workspaces.padAddressChanged(mover, "https://d.example/next");

    if (c.closed) {
        EXPECT_FALSE(store.padInfos().count(mover));
        EXPECT_TRUE(has(mover + ".close"));
    } else {
        EXPECT_EQ(record(mover).padURL, "https://d.example/next");
        // An empty answer from the recipe means that the pad stays in "A".
        EXPECT_EQ(record(mover).workspaceID, c.mapped.empty() ? "A" : c.mapped);
        // A pad is a main pad afterwards if it was one before or if a main controller has replaced
        // it.
        EXPECT_EQ(record(mover).isMainPad, c.mover == "main" || c.replaced);
    }
    EXPECT_EQ(!factory.replaced.empty(), c.replaced);
    if (c.replaced) {
        EXPECT_TRUE(factory.made.at(mover)->shown());
    }
    // The rename is expected only where "A" itself moves; a sub pad that leaves must not take the
    // workspace's data along.
    EXPECT_EQ(has("workspace.rename A " + c.mapped), c.renamed);
    if (c.renamed) {
        const auto prefs = store.workspacePrefs(c.mapped);
        ASSERT_TRUE(prefs);
        EXPECT_FALSE(prefs->playSound) << "the settings move with the workspace";
        EXPECT_THAT(groupOrder(), ElementsAre("Z", c.mapped)) << "and so does its place in the sidebar";
    }
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, c.focused);
}

// "Z" is already open, so the pad closes in its favour. "N" is new: a main pad alone in "A" takes
// the whole workspace with it and keeps its controller, while a sub pad leaves "A" behind and
// needs a main controller. With no answer, or with "A" itself, only the address is stored.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MoveTest,
    testing::Values(MoveCase{"NoWorkspaceKeepsOnlyTheAddress", "sub", "", false, false, false, ""},
                    MoveCase{"OwnWorkspaceKeepsOnlyTheAddress", "main", "A", false, false, false, ""},
                    MoveCase{"AnOpenWorkspaceClosesThePadAndShowsThere", "sub", "Z", true, false, false, "Z"},
                    MoveCase{"ALoneMainPadKeepsItsControllerAndItsWorkspaceMoves", "main", "N", false, false, true,
                             "N"},
                    MoveCase{"ASubPadBecomesTheMainPadOfANewWorkspace", "sub", "N", false, true, false, "N"}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(OffloadTest, AnAddressOfAPadWithoutAControllerIsNotStored) {
    PadInfo p;
    p.padID = "loose";
    p.workspaceID = "A";
    p.domainID = "d.example";
    p.isMainPad = true;
    p.padURL = "https://d.example/";
    // Only the record is stored and no controller is made, so the reported address has no open
    // page behind it.
    store.addPad(p);
    coordinators.workspaces.padAddressChanged("loose", "https://d.example/elsewhere");
    EXPECT_EQ(record("loose").padURL, "https://d.example/");
}

} // namespace
