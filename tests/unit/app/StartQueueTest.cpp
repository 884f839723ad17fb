// Start-up with many stored workspaces, over the recording fakes: which pads are made at once, the queue that
// makes the others one per idle turn of the fake loop with few loading at once, and every path that needs a
// queued workspace now.
#include "AppFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Starts the app twice over the same stored state: a first run creates the workspaces, and the
// second is the start under test. In that second run only the focused workspace's pad is made at
// once, and the others wait in a queue driven by the fake scheduler's timers and idle turns. Tests
// move the queue along by reporting page loads and key presses, by advancing time and by running
// idle turns. They read progress from the live pads and from the ".made" entries in the log.
struct StartQueueTest : testing::Test, RestartingCoordinatorsFixture {
    // Workspace ids in sidebar order, and each one's main pad.
    std::vector<std::string> ids;
    // Keyed by workspace id, giving pad ids. Both are stored, so what the first run recorded here
    // still names the right pads in the second.
    std::map<std::string, std::string> mainOf;

    // A first run stores `count` workspaces (a.example, b.example, ...); the run returned starts over them with
    // the one at `focused` in front. `adjust` changes the stored state in between.
    Coordinators& runWith(int count, int focused, const std::function<void(Coordinators&)>& adjust = nullptr) {
        auto& first = run();
        for (int i = 0; i < count; ++i) {
            // Letters follow the index, 0 giving a.example and 1 b.example, so count must stay at
            // 26 or below to remain in the alphabet.
            const auto pad = first.workspaces.openPad(std::string(1, char('a' + i)) + ".example", "", false);
            ids.push_back(store->padInfos().at(pad->padID()).workspaceID);
            mainOf[ids.back()] = pad->padID();
        }
        // The index counts from 0 and must be below count, as nothing checks it here.
        prefs->setCurrFocusedWorkspace(ids[std::size_t(focused)]);
        if (adjust) adjust(first);
        return run();
    }
    // Lists the ids in the order live holds them, which the tests read as the order the pads were
    // made in.
    std::vector<std::string> madeIDs() const {
        std::vector<std::string> made;
        for (const auto& pad : live.all())
            made.push_back(pad->padID());
        return made;
    }
    long times(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    // Brought in front: slid in from outside, or snapped to its edge when the pads were in already.
    long cameIn(const std::string& padID) const { return times(padID + ".slideIn") + times(padID + ".snap"); }
    // The shown page loaded and the moment the user may type into it went by quietly.
    void shownPageLoaded(Coordinators& c, const std::string& padID) {
        c.workspaces.pageLoadEnded(padID);
        // The end of the load alone does not release the queue; this much time without a key has
        // to follow.
        scheduler.advance(WorkspaceLoadQueue::typingQuietSeconds);
    }
    // Lets the queue run out, whatever has been shown meanwhile.
    void drain() {
        // Covers a shown page that never reports its load: the hold runs out first, then the quiet
        // time passes. As two pages may load at once and none reports an end here, one drain makes
        // at most two loading pads, enough for three workspaces.
        scheduler.advance(WorkspaceLoadQueue::holdSeconds + WorkspaceLoadQueue::typingQuietSeconds);
        while (scheduler.runIdle()) {
        }
    }
};

TEST_F(StartQueueTest, TheFocusedWorkspaceIsMadeFirstThenOnePerIdleTurnInSidebarOrderTwoLoadingAtOnce) {
    auto& c = runWith(5, 2);
    EXPECT_EQ(madeIDs(), std::vector<std::string>{mainOf[ids[2]]});
    EXPECT_TRUE(times(mainOf[ids[2]] + ".snap"));
    EXPECT_EQ(store->indexPagePadID(), "") << "the index pad waits until it is shown";
    EXPECT_EQ(scheduler.idleCount(), 0) << "the others wait for the focused page";

    shownPageLoaded(c, mainOf[ids[2]]);
    // Each idle turn makes one pad, so two turns bring in the first two workspaces in sidebar
    // order, skipping the focused one at index 2.
    ASSERT_TRUE(scheduler.runIdle());
    ASSERT_TRUE(scheduler.runIdle());
    EXPECT_EQ(madeIDs(), (std::vector<std::string>{mainOf[ids[2]], mainOf[ids[0]], mainOf[ids[1]]}));
    EXPECT_EQ(scheduler.idleCount(), 0) << "two pages loading: the next waits";

    // One finished page frees one place, so exactly one more pad is made before the queue waits
    // again.
    c.workspaces.pageLoadEnded(mainOf[ids[0]]);
    ASSERT_TRUE(scheduler.runIdle());
    EXPECT_EQ(madeIDs().back(), mainOf[ids[3]]);
    EXPECT_EQ(scheduler.idleCount(), 0);

    // The pages at index 1 and 3 never report. Once the hold passes, their places count as free
    // and the last workspace gets its turn.
    scheduler.advance(WorkspaceLoadQueue::holdSeconds);
    ASSERT_TRUE(scheduler.runIdle()) << "pages that never report free their places in time";
    EXPECT_EQ(madeIDs().back(), mainOf[ids[4]]);
    EXPECT_FALSE(scheduler.runIdle());
    scheduler.advance(WorkspaceLoadQueue::holdSeconds);
    EXPECT_EQ(scheduler.idleCount(), 0) << "nothing waits once the queue is empty";
}

TEST_F(StartQueueTest, TypingIntoTheShownPageHoldsTheOthersUntilTheKeysStop) {
    auto& c = runWith(4, 0);
    const double quiet = WorkspaceLoadQueue::typingQuietSeconds;
    c.workspaces.pageLoadEnded(mainOf[ids[0]]);
    // The key comes at half the quiet time. At 1.4 times it the first deadline has passed, but
    // only 0.9 has gone by since the key, so nothing may start. At 1.6 the gap is 1.1 and the
    // queue goes on.
    scheduler.advance(quiet / 2);
    c.workspaces.keyTyped(mainOf[ids[0]]);
    scheduler.advance(quiet * 0.9);
    EXPECT_EQ(scheduler.idleCount(), 0) << "none starts while the user types";
    scheduler.advance(quiet * 0.2);
    ASSERT_TRUE(scheduler.runIdle());
    EXPECT_EQ(madeIDs().back(), mainOf[ids[1]]);

    // A key between two steps holds the next, which then comes in its turn.
    ASSERT_EQ(scheduler.idleCount(), 1);
    c.workspaces.keyTyped(mainOf[ids[0]]);
    // The idle step was already waiting when the key came, so the key has to hold back a pending
    // step as well as new ones.
    EXPECT_FALSE(scheduler.runIdle());
    scheduler.advance(quiet);
    ASSERT_TRUE(scheduler.runIdle());
    EXPECT_EQ(madeIDs().back(), mainOf[ids[2]]);
}

TEST_F(StartQueueTest, OffloadedWorkspacesLoadNoPageSoTakeNoPlace) {
    // Runs in the first run, after ids is filled, so the second run finds both workspaces stored
    // as offloaded.
    auto& c = runWith(4, 0, [this](Coordinators& first) {
        ASSERT_TRUE(first.workspaces.setWorkspaceOffloaded(ids[1]));
        ASSERT_TRUE(first.workspaces.setWorkspaceOffloaded(ids[2]));
    });
    shownPageLoaded(c, mainOf[ids[0]]);
    while (scheduler.runIdle()) {
    }
    // No page end is reported for the offloaded pads. If they took the two places, the loop would
    // stop at three pads and the fourth would never be made.
    EXPECT_EQ(live.all().size(), 4u);
}

TEST_F(StartQueueTest, AnotherWorkspacesLoadDoesNotReleaseTheQueueButTheHoldRunsOut) {
    auto& c = runWith(3, 0);
    // Showing the second workspace makes its pad ahead of the queue, and showing the first puts
    // that one in front again. The load reported next is thus not that of the page the queue waits
    // for.
    c.slides.showWorkspace(ids[1]);
    c.slides.showWorkspace(ids[0]);
    c.workspaces.pageLoadEnded(mainOf[ids[1]]);
    scheduler.advance(WorkspaceLoadQueue::holdSeconds - 0.1);
    EXPECT_EQ(scheduler.idleCount(), 0);
    // This passes the end of the hold by 0.1 seconds and adds a full quiet time. The second
    // workspace has its pad already, so the third is the next to be made.
    scheduler.advance(0.2 + WorkspaceLoadQueue::typingQuietSeconds);
    EXPECT_TRUE(scheduler.runIdle());
    EXPECT_EQ(madeIDs().back(), mainOf[ids[2]]);
}

// One way of asking for a workspace that is still in the queue.
struct Asking {
    const char* name;
    // Gets the test itself too, since some paths go through its fakes rather than the
    // coordinators.
    std::function<void(StartQueueTest&, Coordinators&, const std::string& workspaceID)> ask;
};
struct AQueuedWorkspace : StartQueueTest, testing::WithParamInterface<Asking> {};

TEST_P(AQueuedWorkspace, IsMadeAtOnceAndOnlyOnce) {
    auto& c = runWith(3, 0, [this](Coordinators&) {
        // A copy that hides the fixture's member. The shortcut is stored before the restart for
        // the case that presses it; the other cases simply carry it along.
        auto prefs = *store->workspacePrefs(ids[1]);
        prefs.shortcutCombo = {40, 0x900};
        store->setWorkspacePrefs(prefs);
    });
    const std::string target = ids[1];
    GetParam().ask(*this, c, target);
    // Checked before any idle turn has run, so the pad must have been made by the request itself.
    EXPECT_EQ(times(mainOf[target] + ".made"), 1);
    EXPECT_TRUE(cameIn(mainOf[target]));
    EXPECT_EQ(prefs->globalPrefs().currFocusedWorkspace, target);
    // A single pad shows that the request used the stored main pad and did not open another beside
    // it.
    EXPECT_EQ(store->padCount(target), 1u);
    drain();
    EXPECT_EQ(times(mainOf[target] + ".made"), 1) << "the queue does not make it again";
    EXPECT_EQ(live.all().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AQueuedWorkspace,
    testing::Values(Asking{"Shown", [](auto&, auto& c, const auto& id) { c.slides.showWorkspace(id); }},
                    Asking{"ByNumber", [](auto&, auto& c, const auto&) { c.slides.showWorkspaceNumber(2); }},
                    Asking{"ByItsShortcut",
                           [](auto& t, auto& c, const auto& id) {
                               // Puts the pads outside first, so the shortcut has to bring the
                               // workspace in rather than act on pads already in front.
                               c.slides.slideOut();
                               t.hotKeys.press(std::string(HotKeys::hotKeyPrefix) + id);
                           }},
                    Asking{"OpenedAgain",
                           [](auto& t, auto& c, const auto& id) {
                               // Tells the fake recipes that this address belongs to the queued
                               // workspace, so openPad must return its stored main pad, not a new
                               // one.
                               t.padRecipes.oneWorkspace["b.example"] = id;
                               EXPECT_EQ(c.workspaces.openPad("b.example", "", true)->padID(), t.mainOf[id]);
                           }},
                    Asking{"ClickedInANotification",
                           [](auto& t, auto& c, const auto& id) {
                               c.intake.didActivateNotification("k", {{"workspaceID", id}, {"id", "7"}});
                               // Checked right after the click, so the workspace has to be in
                               // front when the call returns, without a turn of the loop.
                               EXPECT_EQ(t.prefs->globalPrefs().currFocusedWorkspace, id);
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartQueueTest, APageOpeningIntoAQueuedWorkspaceMakesItsMainPadBeforeTheNewPad) {
    auto& c = runWith(2, 0);
    // Sends the address to the second workspace although the page is opened from the first, so the
    // new sub pad lands in a workspace that has no live main pad yet.
    padRecipes.workspaceForAddress["https://b.example/x"] = ids[1];
    const auto sub = c.workspaces.openSubPadController(mainOf[ids[0]], "b.example", "https://b.example/x");
    ASSERT_TRUE(sub);
    // A missing entry gives the log's end. If the main pad was never made, this comparison fails;
    // if the sub pad's entry was missing it would pass, which the count of 1 at the end rules out.
    EXPECT_LT(std::find(log.begin(), log.end(), mainOf[ids[1]] + ".made"),
              std::find(log.begin(), log.end(), sub->padID() + ".made"));
    drain();
    EXPECT_EQ(times(mainOf[ids[1]] + ".made"), 1);
    EXPECT_EQ(times(sub->padID() + ".made"), 1);
}

TEST_F(StartQueueTest, AnOffloadedWorkspaceComesUpAsleepItsSubPadsWaitingForTheWake) {
    std::string subID;
    // Captures by reference so that subID, filled in during the first run, can be used after the
    // restart.
    auto& c = runWith(2, 0, [&](Coordinators& first) {
        subID = first.workspaces.openSubPadController(mainOf[ids[1]], "b.example", "https://b.example/window")->padID();
        ASSERT_TRUE(first.workspaces.setWorkspaceOffloaded(ids[1]));
    });
    drain();
    EXPECT_EQ(times(mainOf[ids[1]] + ".made"), 1);
    EXPECT_EQ(times(subID + ".made"), 0) << "an offloaded workspace loads no page at start";
    EXPECT_TRUE(store->padInfos().at(mainOf[ids[1]]).offloaded.value_or(false));

    // The call is a toggle that returns the new state, so false means awake. The sub pad is made
    // within the call, without an idle turn.
    EXPECT_FALSE(c.workspaces.setWorkspaceOffloaded(ids[1]));
    EXPECT_EQ(times(subID + ".made"), 1);
}

TEST_F(StartQueueTest, OffloadingAQueuedWorkspaceOffloadsItOnce) {
    auto& c = runWith(3, 0);
    // The pad has not been made yet, so the request must both take it out of the queue and store
    // the offloaded state. A second making during the drain would show up in the count.
    EXPECT_TRUE(c.workspaces.setWorkspaceOffloaded(ids[1]));
    EXPECT_TRUE(store->padInfos().at(mainOf[ids[1]]).offloaded.value_or(false));
    drain();
    EXPECT_EQ(times(mainOf[ids[1]] + ".made"), 1);
    EXPECT_FALSE(c.workspaces.setWorkspaceOffloaded(ids[1])) << "the toggle wakes it";
}

TEST_F(StartQueueTest, AClosedQueuedWorkspaceIsNotMadeLater) {
    auto& c = runWith(3, 0);
    c.workspaces.closeWorkspace(ids[1]);
    drain();
    EXPECT_EQ(times(mainOf[ids[1]] + ".made"), 0);
    // The workspace after the closed one still gets its pad, so removing an entry does not stall
    // the queue.
    EXPECT_EQ(times(mainOf[ids[2]] + ".made"), 1);
}

TEST_F(StartQueueTest, QuittingStopsTheQueue) {
    auto& c = runWith(4, 0);
    shownPageLoaded(c, mainOf[ids[0]]);
    ASSERT_TRUE(scheduler.runIdle());
    c.startup.terminate();
    // Two workspaces are still queued here, so a false result means that quitting dropped the
    // waiting step. The two live pads are the focused one and the one made before quitting.
    EXPECT_FALSE(scheduler.runIdle());
    EXPECT_EQ(live.all().size(), 2u);
}

TEST_F(StartQueueTest, CoordinatorsGoneWithStepsPendingLeaveNothingToRun) {
    runWith(3, 0);
    // Starts the quiet-time wait, so the coordinators are destroyed with work pending. Neither the
    // idle turn nor the timers run out below may reach them afterwards.
    coordinators->workspaces.pageLoadEnded(mainOf[ids[0]]);
    coordinators.reset();
    EXPECT_FALSE(scheduler.runIdle());
    scheduler.advance(WorkspaceLoadQueue::holdSeconds + WorkspaceLoadQueue::typingQuietSeconds);
    EXPECT_FALSE(scheduler.runIdle());
}

TEST_F(StartQueueTest, AtLoginTheFocusedWorkspaceIsMadeFirstAndNothingSlidesIn) {
    // The login flag is set between the runs, so only the second start sees it.
    auto& c = runWith(3, 1, [this](Coordinators&) { steps.atLogin = true; });
    EXPECT_EQ(madeIDs(), std::vector<std::string>{mainOf[ids[1]]});
    EXPECT_EQ(cameIn(mainOf[ids[1]]), 0);
    EXPECT_EQ(prefs->globalPrefs().mainState, PadState::Minimized);
    drain();
    // The focused workspace comes first and the others follow in sidebar order: index 1, then 0,
    // then 2.
    EXPECT_EQ(madeIDs(), (std::vector<std::string>{mainOf[ids[1]], mainOf[ids[0]], mainOf[ids[2]]}));
    EXPECT_EQ(store->indexPagePadID(), "");
    c.slides.slideInCurrentWorkspace();
    EXPECT_EQ(times(mainOf[ids[1]] + ".slideIn"), 1);
}

TEST_F(StartQueueTest, AFocusedIndexPageAtLoginIsMadeOnlyWhenTheUserBringsThePadsIn) {
    auto& c = runWith(2, 0, [this](Coordinators&) {
        // This replaces the focus that runWith has just set, so the start finds the index page in
        // front instead of a workspace.
        prefs->setCurrFocusedWorkspace(kIndexPageID);
        steps.atLogin = true;
    });
    EXPECT_TRUE(live.all().empty());
    drain();
    // Only the two workspaces come out of the queue; the index page's pad is not in it.
    EXPECT_EQ(live.all().size(), 2u);
    c.slides.slideInCurrentWorkspace();
    // The id is empty until the pad exists, so it can only be read after the slide-in has made it.
    const std::string index = store->indexPagePadID();
    ASSERT_NE(index, "");
    EXPECT_TRUE(times(index + ".slideIn"));
}

} // namespace
