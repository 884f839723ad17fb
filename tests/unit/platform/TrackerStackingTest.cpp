// Which root events raise the edge trackers: tables of single events, of button and event sequences and of
// stacks compared after a drag, then a simulated root stack driven through random moves, restacks, creations,
// circulations and drags, delivering events only while they are watched and raising the trackers when asked.
#include "platform/TrackerStacking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// One input to the decision and the answer it must give (the answer's name, "" for nothing).
struct Step {
    enum Kind { press, release, root, buttons } kind;
    TrackerStacking::Event event;
    bool anyDown = false;
    const char* answer = "";
};
Step press() { return {Step::press}; }
Step release(const char* answer = "") { return {Step::release, {}, false, answer}; }
Step on(TrackerStacking::Event event, const char* answer = "") { return {Step::root, event, false, answer}; }
Step down(bool anyDown, const char* answer = "") { return {Step::buttons, {}, anyDown, answer}; }

const TrackerStacking::Event moved{Change::configured, 1, 2}, raisedOverThem{Change::configured, 1, topTracker},
    mapped{Change::mapped, 5}, ownRaise{Change::configured, lowTracker, topTracker};

std::string name(TrackerStacking::Answer answer) {
    switch (answer) {
    case TrackerStacking::Answer::nothing:
        return "";
    case TrackerStacking::Answer::raise:
        return "raise";
    case TrackerStacking::Answer::listen:
        return "listen";
    case TrackerStacking::Answer::askButtons:
        return "ask";
    case TrackerStacking::Answer::stopWatching:
        return "stop watching";
    case TrackerStacking::Answer::stopListening:
        return "stop listening";
    case TrackerStacking::Answer::watchAgain:
        return "watch again";
    }
    return "?";
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

class TrackerDragSequences : public testing::TestWithParam<Sequence> {};

TEST_P(TrackerDragSequences, Answer) {
    TrackerStacking stacking = trackers();
    int index = 0;
    for (const Step& step : GetParam().steps) {
        std::string got;
        switch (step.kind) {
        case Step::press:
            stacking.pressed();
            break;
        case Step::release:
            got = name(stacking.released());
            break;
        case Step::root:
            got = name(stacking.answer(step.event));
            break;
        case Step::buttons:
            got = name(stacking.buttonsDown(step.anyDown));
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
        Sequence{"ClicksWithNothingMovingAreNotHeard", {press(), release(), press(), release()}},
        Sequence{"ADragStopsTheWatchingAtItsFirstMotionAfterTheRaiseOnPress",
                 {press(), on(raisedOverThem, "raise"), on(ownRaise), on(moved, "listen"), down(true, "stop watching"),
                  on(moved), on(moved), release("ask"), down(false, "watch again"), on(moved, "listen"), down(false)}},
        Sequence{"AMoveWithoutAButtonListensUntilTheNextRelease",
                 {on(moved, "listen"), down(false), on(moved), on(moved), press(), on(moved, "stop watching"),
                  on(moved), release("ask"), down(false, "watch again")}},
        Sequence{"AClickOrWheelTurnWhileListeningStopsTheListening",
                 {on(moved, "listen"), down(false), press(), release("stop listening"), press(), release()}},
        Sequence{"AMapStillQueuedWhenTheWatchingStopsRaises",
                 {on(moved, "listen"), down(true, "stop watching"), on(mapped, "raise"), release("ask"),
                  down(false, "watch again")}},
        Sequence{"TheLastOfTwoButtonsEndsTheDrag",
                 {on(moved, "listen"), down(true, "stop watching"), release("ask"), down(true), press(), release("ask"),
                  down(false, "watch again")}},
        Sequence{"OurOwnRaisesAndOtherChangesNeverListen",
                 {on(ownRaise), on({Change::created, 6}, "raise"), on({Change::circulatedToBottom, 1}),
                  on({Change::mapped, topTracker}), press(), release()}},
        Sequence{
            "AMotionOfADragThatBeganBeforeUsStopsTheWatching",
            {release(), on(moved, "listen"), down(true, "stop watching"), release("ask"), down(false, "watch again")}},
        Sequence{"TwoDragsInARow",
                 {on(moved, "listen"), down(true, "stop watching"), release("ask"), down(false, "watch again"),
                  on(moved, "listen"), down(false), press(), on(moved, "stop watching"), release("ask"),
                  down(false, "watch again")}}),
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
    std::vector<unsigned long> order = {hiddenTracker, 1, 2, 3, 4, lowTracker, topTracker};
    unsigned long next = 5;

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
    // Another client changes the stack as X lets it, and the root reports it: 0 moves or resizes w, 1 restacks
    // it above `sibling`, 2 raises it, 3 maps a new window on top, 4 and 5 circulate w to the top or bottom.
    TrackerStacking::Event change(int kind, unsigned long w, unsigned long sibling) {
        switch (kind) {
        case 0:
            return {Change::configured, w, below(w)};
        case 1:
            return restack(w, sibling == w ? below(w) : sibling);
        case 2:
            return restack(w, order.back() == w ? below(w) : order.back());
        case 3:
            order.push_back(next);
            return {Change::created, next++};
        case 4:
            take(w);
            order.push_back(w);
            return {Change::circulatedToTop, w};
        default:
            take(w);
            order.insert(order.begin(), w);
            return {Change::circulatedToBottom, w};
        }
    }
    // One of the other clients' windows, at random.
    unsigned long anyOther(std::mt19937& random) const {
        std::vector<unsigned long> others;
        for (unsigned long w : order)
            if (w < lowTracker) others.push_back(w);
        return others[random() % others.size()];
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
    std::mt19937 random(7);
    int movesThatRaised = 0;
    for (int step = 0; step < 2000; ++step) {
        const unsigned long w = root.anyOther(random);
        const unsigned long sibling = root.order[random() % root.order.size()];
        const int kind = int(random() % 6);
        const TrackerStacking::Event event = root.change(kind, w, sibling);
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
    std::mt19937 random(11);
    // The server: how many buttons are down, and whether raw button events reach the decision.
    int down = 0;
    bool listening = false;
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
    // What the X side does with an answer.
    std::function<void(TrackerStacking::Answer)> apply = [&](TrackerStacking::Answer answer) {
        switch (answer) {
        case TrackerStacking::Answer::raise:
            raiseTrackers();
            break;
        case TrackerStacking::Answer::listen:
            listening = true;
            apply(stacking.buttonsDown(down > 0));
            break;
        case TrackerStacking::Answer::askButtons:
            apply(stacking.buttonsDown(down > 0));
            break;
        case TrackerStacking::Answer::stopListening:
            listening = false;
            break;
        case TrackerStacking::Answer::watchAgain:
            listening = false;
            ++drags;
            if (stacking.covered(root.order)) raiseTrackers();
            break;
        case TrackerStacking::Answer::stopWatching:
        case TrackerStacking::Answer::nothing:
            break;
        }
    };
    for (int step = 0; step < 4000; ++step) {
        const int kind = int(random() % 9);
        if (kind == 6 && down < 2) {
            ++down;
            if (listening) stacking.pressed();
        }
        if (kind == 7 && down > 0) {
            --down;
            if (listening) apply(stacking.released());
            if (down == 0) {
                ASSERT_TRUE(stacking.watching()) << "step " << step;
                ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step;
            }
        }
        if (kind >= 6 && kind != 8) continue;
        // Moves and resizes are the most common by far.
        const TrackerStacking::Event event = root.change(kind == 1 || kind == 8 ? 0 : kind, root.anyOther(random), 0);
        if (!stacking.watching()) {
            ++unseen;
            continue;
        }
        apply(stacking.answer(event));
        ASSERT_TRUE(stacking.watching() || down > 0) << "step " << step;
        if (stacking.watching()) {
            ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step << " kind " << kind;
        }
    }
    EXPECT_GT(drags, 50);
    EXPECT_GT(unseen, 200);
}

} // namespace
