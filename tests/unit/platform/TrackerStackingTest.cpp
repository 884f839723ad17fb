// Which root events raise the edge trackers: tables of single events, of button and event sequences and of
// stacks compared after a drag, then a simulated root stack driven through random moves, restacks, creations,
// circulations and drags, delivering events only while they are watched and raising the trackers when asked.
#include "platform/TrackerStacking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace tav;
using Change = TrackerStacking::Change;

namespace {

// Two shown trackers and a hidden one, lowered to the bottom; lower numbers are other clients' windows.
constexpr unsigned long lowTracker = 100000, topTracker = 100001, hiddenTracker = 100002;

TrackerStacking trackers() {
    TrackerStacking stacking;
    for (unsigned long t : {lowTracker, topTracker, hiddenTracker})
        stacking.add(t);
    stacking.setShown(lowTracker, true);
    stacking.setShown(topTracker, true);
    return stacking;
}

struct Case {
    const char* name;
    TrackerStacking::Event event;
    bool raises;
};

class TrackerStackingCases : public testing::TestWithParam<Case> {};

TEST_P(TrackerStackingCases, Decides) { EXPECT_EQ(trackers().mayCoverTrackers(GetParam().event), GetParam().raises); }

INSTANTIATE_TEST_SUITE_P(
    Events, TrackerStackingCases,
    testing::Values(Case{"MovedBelowThem", {Change::configured, 1, 2}, false},
                    Case{"MovedAtTheBottom", {Change::configured, 1, 0}, false},
                    Case{"RestackedOnTop", {Change::configured, 1, topTracker}, true},
                    Case{"RestackedBetweenThem", {Change::configured, 1, lowTracker}, true},
                    Case{"RestackedAboveTheHiddenOneAtTheBottom", {Change::configured, 1, hiddenTracker}, false},
                    Case{"OurOwnRaise", {Change::configured, lowTracker, topTracker}, false},
                    Case{"Created", {Change::created, 1}, true}, Case{"Mapped", {Change::mapped, 1}, true},
                    Case{"OurOwnMap", {Change::mapped, topTracker}, false},
                    Case{"CirculatedToTheTop", {Change::circulatedToTop, 1}, true},
                    Case{"CirculatedToTheBottom", {Change::circulatedToBottom, 1}, false}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// One input to the decision and what it must answer: "raise", "stop" (watching), "watch again" or "".
struct Step {
    enum Kind { press, release, root, noneDown } kind;
    int device = 0, button = 0;
    TrackerStacking::Event event;
    const char* answer = "";
};
Step press(int device, int button) { return {Step::press, device, button}; }
Step release(int device, int button, const char* answer = "") { return {Step::release, device, button, {}, answer}; }
Step noneDown(const char* answer = "") { return {Step::noneDown, 0, 0, {}, answer}; }
Step on(TrackerStacking::Event event, const char* answer = "") { return {Step::root, 0, 0, event, answer}; }

constexpr int mouse = 2, touchpad = 3;
const TrackerStacking::Event moved{Change::configured, 1, 2}, raisedOverThem{Change::configured, 1, topTracker},
    mapped{Change::mapped, 5}, ownRaise{Change::configured, lowTracker, topTracker};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

class TrackerDragSequences : public testing::TestWithParam<Sequence> {};

TEST_P(TrackerDragSequences, Answers) {
    TrackerStacking stacking = trackers();
    const char* answers[] = {"", "raise", "stop"};
    int index = 0;
    for (const Step& step : GetParam().steps) {
        std::string got;
        switch (step.kind) {
        case Step::press:
            stacking.pressed(step.device, step.button);
            break;
        case Step::release:
            got = stacking.released(step.device, step.button) ? "watch again" : "";
            break;
        case Step::root:
            got = answers[int(stacking.answer(step.event))];
            break;
        case Step::noneDown:
            got = stacking.noButtonsDown() ? "watch again" : "";
            break;
        }
        EXPECT_EQ(got, step.answer) << "step " << index;
        ++index;
    }
    EXPECT_TRUE(stacking.watching()) << "every sequence ends with the buttons up";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TrackerDragSequences,
    testing::Values(
        Sequence{"AClickStopsNothing", {press(mouse, 1), release(mouse, 1)}},
        Sequence{"ADragStopsAtItsFirstMotionAfterTheRaiseOnPress",
                 {press(mouse, 1), on(raisedOverThem, "raise"), on(ownRaise), on(moved, "stop"), on(moved), on(moved),
                  release(mouse, 1, "watch again"), on(moved)}},
        Sequence{"AMapStillQueuedWhenTheWatchingStopsRaises",
                 {press(mouse, 1), on(moved, "stop"), on(mapped, "raise"), release(mouse, 1, "watch again")}},
        Sequence{"OurOwnRaiseUnderAHeldButtonStopsNothing", {press(mouse, 1), on(ownRaise), release(mouse, 1)}},
        Sequence{"ACreationUnderAHeldButtonRaises",
                 {press(mouse, 1), on({Change::created, 6}, "raise"), release(mouse, 1)}},
        Sequence{
            "TheLastOfTwoButtonsEndsTheDrag",
            {press(mouse, 3), press(mouse, 1), on(moved, "stop"), release(mouse, 1), release(mouse, 3, "watch again")}},
        Sequence{"TheSameButtonOnTwoDevices",
                 {press(mouse, 1), press(touchpad, 1), on(moved, "stop"), release(touchpad, 1),
                  release(mouse, 1, "watch again")}},
        Sequence{
            "AWheelTurnDuringADrag",
            {press(mouse, 1), on(moved, "stop"), press(mouse, 4), release(mouse, 4), release(mouse, 1, "watch again")}},
        Sequence{"ADragThatBeganBeforeUsIsWatchedThrough",
                 {on(moved), on(moved), release(mouse, 1), on(moved), press(mouse, 1), release(mouse, 1)}},
        Sequence{"AReleaseOfAnotherButtonDuringADragBegunBeforeUs",
                 {press(mouse, 3), on(moved, "stop"), release(mouse, 1), release(mouse, 3, "watch again")}},
        Sequence{"AReleaseNeverSeenEndsTheDragWhenNoButtonIsDown",
                 {press(mouse, 1), press(mouse, 3), on(moved, "stop"), release(mouse, 3), noneDown("watch again"),
                  press(mouse, 1), release(mouse, 1), on(moved)}},
        Sequence{"NoButtonDownWhileWatchingChangesNothing", {press(mouse, 1), noneDown(), on(moved)}},
        Sequence{"TwoDragsInARow",
                 {press(mouse, 1), on(moved, "stop"), release(mouse, 1, "watch again"), press(mouse, 1),
                  on(moved, "stop"), release(mouse, 1, "watch again")}}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

struct Stack {
    const char* name;
    std::vector<unsigned long> bottomToTop;
    bool covered;
};

class TrackerStacksAfterADrag : public testing::TestWithParam<Stack> {};

TEST_P(TrackerStacksAfterADrag, AreCoveredWhenAnotherWindowLiesAboveAShownTracker) {
    EXPECT_EQ(trackers().covered(GetParam().bottomToTop), GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, TrackerStacksAfterADrag,
    testing::Values(Stack{"OnTop", {hiddenTracker, 1, 2, lowTracker, topTracker}, false},
                    Stack{"AWindowOnTop", {hiddenTracker, 1, lowTracker, topTracker, 2}, true},
                    Stack{"AWindowBetweenThem", {hiddenTracker, lowTracker, 1, topTracker}, true},
                    Stack{"OnlyTheHiddenOneBelowOthers", {1, hiddenTracker, 2, lowTracker, topTracker}, false},
                    Stack{"TheHiddenOneAmongThem", {1, lowTracker, hiddenTracker, topTracker}, false}),
    [](const testing::TestParamInfo<Stack>& info) { return info.param.name; });

// The root's children, bottom to top, as the X server keeps them.
class RootStack {
  public:
    std::vector<unsigned long> order;

    std::size_t at(unsigned long w) const {
        return std::size_t(std::find(order.begin(), order.end(), w) - order.begin());
    }
    unsigned long below(unsigned long w) const { return at(w) == 0 ? 0 : order[at(w) - 1]; }
    void take(unsigned long w) { order.erase(order.begin() + long(at(w))); }
    // Places w directly above sibling (0: at the bottom) and answers the ConfigureNotify the server sends.
    TrackerStacking::Event restack(unsigned long w, unsigned long sibling) {
        take(w);
        order.insert(sibling ? order.begin() + long(at(sibling)) + 1 : order.begin(), w);
        return {Change::configured, w, sibling};
    }
    bool shownTrackersOnTop() const {
        const std::size_t low = std::min(at(lowTracker), at(topTracker));
        for (std::size_t i = low; i < order.size(); ++i)
            if (order[i] < lowTracker) return false;
        return true;
    }
};

TEST(TrackerStacking, TheTrackersStayOnTopAndMovesNeverRaiseThem) {
    const TrackerStacking stacking = trackers();
    RootStack root;
    root.order = {hiddenTracker, 1, 2, 3, 4, lowTracker, topTracker};
    unsigned long next = 5;
    std::mt19937 random(7);
    int movesThatRaised = 0;
    for (int step = 0; step < 2000; ++step) {
        std::vector<unsigned long> others;
        for (unsigned long w : root.order)
            if (w < lowTracker) others.push_back(w);
        const unsigned long w = others[random() % others.size()];
        const unsigned long sibling = root.order[random() % root.order.size()];
        TrackerStacking::Event event;
        const int kind = int(random() % 6);
        switch (kind) {
        case 0: // a move or resize: same place, the same sibling below
            event = {Change::configured, w, root.below(w)};
            break;
        case 1:
            event = root.restack(w, sibling == w ? root.below(w) : sibling);
            break;
        case 2:
            event = root.restack(w, root.order.back() == w ? root.below(w) : root.order.back());
            break;
        case 3:
            root.order.push_back(next);
            event = {Change::created, next++};
            break;
        case 4:
            root.take(w);
            root.order.push_back(w);
            event = {Change::circulatedToTop, w};
            break;
        default:
            root.take(w);
            root.order.insert(root.order.begin(), w);
            event = {Change::circulatedToBottom, w};
            break;
        }
        if (!stacking.mayCoverTrackers(event)) {
            ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step << " kind " << kind;
            continue;
        }
        movesThatRaised += kind == 0;
        // The raise of every shown tracker, whose own events must raise nothing more.
        for (unsigned long t : {lowTracker, topTracker}) {
            if (root.order.back() == t) continue;
            ASSERT_FALSE(stacking.mayCoverTrackers(root.restack(t, root.order.back())));
        }
        ASSERT_TRUE(root.shownTrackersOnTop());
    }
    EXPECT_EQ(movesThatRaised, 0);
}

} // namespace

namespace {

TEST(TrackerStacking, AfterEveryDragTheTrackersAreOnTopAndDuringItNothingIsWatched) {
    TrackerStacking stacking = trackers();
    RootStack root;
    root.order = {hiddenTracker, 1, 2, 3, 4, lowTracker, topTracker};
    unsigned long next = 5;
    std::mt19937 random(11);
    bool held = false;
    int drags = 0, unseen = 0;
    const auto raiseTrackers = [&] {
        for (unsigned long t : {lowTracker, topTracker}) {
            if (root.order.back() == t) continue;
            const auto own = root.restack(t, root.order.back());
            if (stacking.watching()) {
                EXPECT_EQ(stacking.answer(own), TrackerStacking::Answer::nothing);
            }
        }
    };
    for (int step = 0; step < 3000; ++step) {
        const int kind = int(random() % 8);
        if (kind == 6 && !held) {
            stacking.pressed(mouse, 1);
            held = true;
        }
        if (kind == 7 && held) {
            held = false;
            if (stacking.released(mouse, 1)) {
                ++drags;
                if (stacking.covered(root.order)) raiseTrackers();
                ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step;
            }
        }
        if (kind >= 6) continue;
        std::vector<unsigned long> others;
        for (unsigned long w : root.order)
            if (w < lowTracker) others.push_back(w);
        const unsigned long w = others[random() % others.size()];
        TrackerStacking::Event event;
        switch (kind) {
        case 0:
        case 1: // moves and resizes, the most common by far
            event = {Change::configured, w, root.below(w)};
            break;
        case 2:
            event = root.restack(w, root.order.back() == w ? root.below(w) : root.order.back());
            break;
        case 3:
            root.order.push_back(next);
            event = {Change::created, next++};
            break;
        case 4:
            root.take(w);
            root.order.push_back(w);
            event = {Change::circulatedToTop, w};
            break;
        default:
            root.take(w);
            root.order.insert(root.order.begin(), w);
            event = {Change::circulatedToBottom, w};
            break;
        }
        if (!stacking.watching()) {
            ++unseen;
            continue;
        }
        const auto answer = stacking.answer(event);
        ASSERT_TRUE(answer != TrackerStacking::Answer::stopWatching || held) << "step " << step;
        if (answer == TrackerStacking::Answer::raise) raiseTrackers();
        ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step << " kind " << kind;
    }
    EXPECT_GT(drags, 50);
    EXPECT_GT(unseen, 200);
}

} // namespace
