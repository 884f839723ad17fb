// Which root events raise the edge trackers: tables of single events and of button, event and show sequences
// with what is selected after each, then a simulated root stack driven through random moves, restacks,
// creations, circulations and drags, delivering events only while they are watched and raising when asked.
#include "platform/TrackerStacking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace tav;
using Change = TrackerStacking::Change;

namespace {

// Two shown trackers and a hidden one, lowered to the bottom; lower numbers are other clients' windows.
constexpr unsigned long lowTracker = 100000, topTracker = 100001, hiddenTracker = 100002;

// All three trackers are added but two are marked as shown, so the tables can tell a tracker that
// must stay uncovered from one that is merely known.
TrackerStacking trackers() {
    TrackerStacking stacking;
    for (unsigned long t : {lowTracker, topTracker, hiddenTracker})
        stacking.add(t);
    stacking.setShown(lowTracker, true);
    stacking.setShown(topTracker, true);
    return stacking;
}

// One event put to a fresh set of trackers, and whether it must lead to a raise. In a configured
// event the third value is the window that the changed one now stands directly above, 0 for the
// bottom.
struct Case {
    const char* name;
    TrackerStacking::Event event;
    bool raises;
};

class TrackerStackingCases : public testing::TestWithParam<Case> {};

TEST_P(TrackerStackingCases, Decides) { EXPECT_EQ(trackers().mayCoverTrackers(GetParam().event), GetParam().raises); }

// Standing above lowTracker is enough to raise, even with topTracker still higher, because the
// lower one may be covered. Standing above hiddenTracker is not, as that one lies at the bottom.
// Events about the trackers themselves must answer no, or each raise would call for another.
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

// One input to the decision, the answer it must give ("" for nothing) and what is selected after it: W for
// the root's children, L for raw buttons, - for neither.
struct Step {
    enum Kind { press, release, root, answered, show, hide } kind;
    TrackerStacking::Event event;
    // A single button for press and release, the whole set held down for answered, and empty for
    // the other kinds.
    std::set<int> buttons;
    const char* answer = "";
    const char* selected = "W";
};
// A press expects no answer; what it can change is what is selected.
Step press(int button, const char* selected) { return {Step::press, {}, {button}, "", selected}; }
Step release(int button, const char* answer, const char* selected) {
    return {Step::release, {}, {button}, answer, selected};
}
Step on(TrackerStacking::Event event, const char* answer, const char* selected) {
    return {Step::root, event, {}, answer, selected};
}
// The reply to an earlier "ask": the buttons that are down at that moment, none if the set is
// empty.
Step down(std::set<int> buttons, const char* answer, const char* selected) {
    return {Step::answered, {}, std::move(buttons), answer, selected};
}
// The event serves here just to carry the tracker's number in its window field; the test passes
// that to setShown and does not look at the change.
Step show(unsigned long tracker, const char* selected) {
    return {Step::show, {Change::configured, tracker}, {}, "", selected};
}
Step hide(unsigned long tracker, const char* selected) {
    return {Step::hide, {Change::configured, tracker}, {}, "", selected};
}

// Events used again and again below: window 1 moved in place above 2, window 1 put over both
// trackers, a new window mapped, and lowTracker raised by ourselves.
const TrackerStacking::Event moved{Change::configured, 1, 2}, raisedOverThem{Change::configured, 1, topTracker},
    mapped{Change::mapped, 5}, ownRaise{Change::configured, lowTracker, topTracker};

// Turns an answer into the word the tables use, so a failed step prints readable text. The "?"
// matches no row and stands for a value outside the three.
std::string name(TrackerStacking::Answer answer) {
    switch (answer) {
    case TrackerStacking::Answer::nothing:
        return "";
    case TrackerStacking::Answer::raise:
        return "raise";
    case TrackerStacking::Answer::askButtons:
        return "ask";
    }
    return "?";
}

// The letters are joined in a fixed order, so watching and listening together read "WL" and can be
// compared as text.
std::string selected(const TrackerStacking& stacking) {
    std::string s = std::string(stacking.watching() ? "W" : "") + (stacking.listening() ? "L" : "");
    return s.empty() ? "-" : s;
}

// The steps run in order on one object, so what a step must answer depends on those before it.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

class TrackerDragSequences : public testing::TestWithParam<Sequence> {};

// After each step both the answer and the selection are compared. These are EXPECT checks, so a
// wrong step is reported by its index and the rest still run.
TEST_P(TrackerDragSequences, Answer) {
    TrackerStacking stacking = trackers();
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // Stays empty for press, show and hide, which return nothing; their rows therefore carry
        // an empty answer.
        std::string got;
        switch (step.kind) {
        case Step::press:
            stacking.pressed(*step.buttons.begin());
            break;
        case Step::release:
            got = name(stacking.released(*step.buttons.begin()));
            break;
        case Step::root:
            got = name(stacking.answer(step.event));
            break;
        case Step::answered:
            got = name(stacking.buttonsDown(step.buttons));
            break;
        case Step::show:
        case Step::hide:
            stacking.setShown(step.event.window, step.kind == Step::show);
            break;
        }
        EXPECT_EQ(got, step.answer) << "step " << index;
        EXPECT_EQ(selected(stacking), step.selected) << "step " << index;
        ++index;
    }
}

// In the drag row the press goes unheard, and the first harmless move answers "ask" and starts
// listening. The reply {1} ends the watching, further moves answer nothing, and the release of 1
// raises and watches again. In the row with two buttons the release of 3 leaves one counted, so it
// asks instead of raising. In the lost-release row button 1 is still counted when 4 goes up; the
// empty reply clears it and raises.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TrackerDragSequences,
    testing::Values(
        Sequence{"ClicksWithNothingMovingAreNotHeard",
                 {press(1, "W"), release(1, "", "W"), press(3, "W"), release(3, "", "W")}},
        Sequence{"ADragStopsTheWatchingAtItsFirstMotionAndRaisesAtItsRelease",
                 {press(1, "W"), on(raisedOverThem, "raise", "W"), on(ownRaise, "", "W"), on(moved, "ask", "WL"),
                  down({1}, "", "L"), on(moved, "", "L"), on(moved, "", "L"), release(1, "raise", "W"),
                  on(moved, "ask", "WL"), down({}, "", "WL")}},
        Sequence{"AMoveWithoutAButtonListensUntilTheNextRelease",
                 {on(moved, "ask", "WL"), down({}, "", "WL"), on(moved, "", "WL"), press(1, "WL"), on(moved, "", "L"),
                  on(moved, "", "L"), release(1, "raise", "W")}},
        Sequence{"AClickOrWheelTurnWhileListeningStopsTheListening",
                 {on(moved, "ask", "WL"), down({}, "", "WL"), press(4, "WL"), release(4, "", "W"), press(4, "W"),
                  release(4, "", "W")}},
        Sequence{"AMapStillQueuedWhenTheWatchingStopsRaises",
                 {on(moved, "ask", "WL"), down({1}, "", "L"), on(mapped, "raise", "L"), release(1, "raise", "W")}},
        Sequence{"TheLastOfTwoButtonsEndsTheDrag",
                 {on(moved, "ask", "WL"), down({1, 3}, "", "L"), release(3, "ask", "L"), down({1}, "", "L"),
                  release(1, "raise", "W")}},
        Sequence{"AButtonPressedDuringTheDragIsCounted",
                 {on(moved, "ask", "WL"), down({1}, "", "L"), press(4, "L"), release(1, "ask", "L"), down({4}, "", "L"),
                  release(4, "raise", "W")}},
        Sequence{"ALostReleaseIsClearedByTheQuestionAtTheNextRelease",
                 {on(moved, "ask", "WL"), down({1}, "", "L"), press(4, "L"), release(4, "ask", "L"),
                  down({}, "raise", "W")}},
        Sequence{"OurOwnRaisesAndOtherChangesNeverListen",
                 {on(ownRaise, "", "W"), on({Change::created, 6}, "raise", "W"),
                  on({Change::circulatedToBottom, 1}, "", "W"), on({Change::mapped, topTracker}, "", "W"),
                  press(1, "W"), release(1, "", "W")}},
        Sequence{"AMotionOfADragThatBeganBeforeUsStopsTheWatching",
                 {release(1, "", "W"), on(moved, "ask", "WL"), down({1}, "", "L"), release(1, "raise", "W")}},
        Sequence{"TwoDragsInARow",
                 {on(moved, "ask", "WL"), down({1}, "", "L"), release(1, "raise", "W"), on(moved, "ask", "WL"),
                  down({}, "", "WL"), press(3, "WL"), on(moved, "", "L"), release(3, "raise", "W")}},
        Sequence{"WithNoTrackerShownNothingIsWatched",
                 {hide(lowTracker, "W"), hide(topTracker, "-"), on(moved, "", "-"), on(mapped, "", "-"),
                  show(lowTracker, "W"), on(mapped, "raise", "W")}},
        Sequence{"TrackersHiddenDuringADragStayUnwatchedAfterIt",
                 {on(moved, "ask", "WL"), down({1}, "", "L"), hide(lowTracker, "L"), hide(topTracker, "L"),
                  release(1, "raise", "-")}},
        Sequence{"ATrackerShownDuringADragIsWatchedFromTheRelease",
                 {hide(lowTracker, "W"), hide(topTracker, "-"), press(1, "-"), show(topTracker, "W"),
                  on(moved, "ask", "WL"), down({1}, "", "L"), show(lowTracker, "L"), release(1, "raise", "W")}}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// The root's children, bottom to top, as the X server keeps them.
class RootStack {
  public:
    // The starting order matches trackers(): the hidden one at the bottom, four client windows,
    // then the two shown trackers on top.
    std::vector<unsigned long> order = {hiddenTracker, 1, 2, 3, 4, lowTracker, topTracker};
    // The number for the next created window. It has to stay under lowTracker, since a number
    // below that is what marks a client's window; a few thousand steps cannot reach it.
    unsigned long next = 5;

    // The index counted from the bottom. w must be in the stack: for a missing one this gives
    // order.size(), which take() and below() cannot use.
    std::size_t at(unsigned long w) const {
        return std::size_t(std::find(order.begin(), order.end(), w) - order.begin());
    }
    // Gives 0 for the lowest window, the same value a configured event uses for the bottom.
    unsigned long below(unsigned long w) const { return at(w) == 0 ? 0 : order[at(w) - 1]; }
    void take(unsigned long w) { order.erase(order.begin() + long(at(w))); }
    // Places w directly above sibling (0: at the bottom) and answers the ConfigureNotify the server sends.
    TrackerStacking::Event restack(unsigned long w, unsigned long sibling) {
        // w has to leave before sibling is looked up, because removing it shifts the indexes above
        // it. With {1, 2, 3}, restack(1, 3) takes 1 out, finds 3 at index 1 and inserts at 2,
        // giving {2, 3, 1}. sibling must not be w itself.
        take(w);
        order.insert(sibling ? order.begin() + long(at(sibling)) + 1 : order.begin(), w);
        return {Change::configured, w, sibling};
    }
    // Inserting at sibling's own index pushes sibling up by one. The event names the window that w
    // ended up above, not sibling: with {5, topTracker, lowTracker}, putting lowTracker below
    // topTracker reports 5.
    TrackerStacking::Event putBelow(unsigned long w, unsigned long sibling) {
        take(w);
        order.insert(order.begin() + long(at(sibling)), w);
        return {Change::configured, w, below(w)};
    }
    // Another client changes the stack as X lets it, and the root reports it: 0 moves or resizes w, 1 restacks
    // it above `sibling`, 2 raises it, 3 maps a new window on top, 4 and 5 circulate w to the top or bottom.
    TrackerStacking::Event change(int kind, unsigned long w, unsigned long sibling) {
        switch (kind) {
        case 0:
            // The order does not change, but a move or resize is still reported with the window's
            // present place, just as a restack is.
            return {Change::configured, w, below(w)};
        case 1:
            // A window cannot stand above itself. When both picks are the same one, it is put back
            // above its lower neighbour, which leaves the order as it was.
            return restack(w, sibling == w ? below(w) : sibling);
        case 2:
            // The same guard for a window that is already on top.
            return restack(w, order.back() == w ? below(w) : order.back());
        case 3:
            order.push_back(next);
            // The event carries the number just pushed, and next moves on afterwards.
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
        // Cannot end up empty: windows 1 to 4 are moved around but not removed for good, since
        // each take() in this class is followed by an insertion.
        std::vector<unsigned long> others;
        for (unsigned long w : order)
            if (w < lowTracker) others.push_back(w);
        return others[random() % others.size()];
    }
    bool shownTrackersOnTop() const {
        // Everything from the lower shown tracker upwards must be a tracker. {lowTracker, 7,
        // topTracker} fails although the top one is uncovered, and the hidden tracker in between
        // would not matter.
        const std::size_t low = std::min(at(lowTracker), at(topTracker));
        for (std::size_t i = low; i < order.size(); ++i)
            if (order[i] < lowTracker) return false;
        return true;
    }
};

TEST(TrackerStacking, TheTrackersStayOnTopAndMovesNeverRaiseThem) {
    // Const, because mayCoverTrackers keeps no state; each event is judged by itself.
    const TrackerStacking stacking = trackers();
    RootStack root;
    // The fixed seed makes each run take the same steps, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    int movesThatRaised = 0;
    for (int step = 0; step < 2000; ++step) {
        const unsigned long w = root.anyOther(random);
        const unsigned long sibling = root.order[random() % root.order.size()];
        const int kind = int(random() % 6);
        const TrackerStacking::Event event = root.change(kind, w, sibling);
        // Checks both kinds of mistake: a "no" must leave the trackers uncovered, and a "yes" for
        // a plain move is counted, with none allowed at the end.
        if (!stacking.mayCoverTrackers(event)) {
            ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step << " kind " << kind;
            continue;
        }
        movesThatRaised += kind == 0;
        // The raise of every shown tracker, whose own events must raise nothing more.
        for (unsigned long t : {lowTracker, topTracker}) {
            // A tracker already on top cannot be placed above itself and would cause no event.
            // Going from low to top keeps their order: {low, top, 7} becomes {top, 7, low} and
            // then {7, low, top}.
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
    // Not const as in the test above: pressed, released, answer and buttonsDown change what is
    // watched and listened to from step to step.
    TrackerStacking stacking = trackers();
    RootStack root;
    std::mt19937 random(11);
    // The server: which of two buttons are down; raw button events reach the decision while it listens.
    std::set<int> held;
    // Finished drags, and stack changes that happened while nothing was watched. Both are checked
    // at the end, so a run that hardly dragged cannot pass.
    int drags = 0, unseen = 0;
    // As the X side raises: the top one, then the other directly below it; the server reports only real moves.
    const auto raiseTrackers = [&] {
        // Both moves are made first and their events delivered afterwards, so the decision hears
        // of the first when the stack has already changed again.
        std::vector<TrackerStacking::Event> own;
        if (root.order.back() != topTracker) own.push_back(root.restack(topTracker, root.order.back()));
        if (root.below(topTracker) != lowTracker) own.push_back(root.putBelow(lowTracker, topTracker));
        for (const TrackerStacking::Event& event : own)
            if (stacking.watching()) {
                // Our own raise must not ask for another one, or the raising would go round
                // without end.
                EXPECT_EQ(stacking.answer(event), TrackerStacking::Answer::nothing);
            }
    };
    // A std::function rather than auto, because the lambda calls itself: the reply to askButtons
    // can itself be answered with a raise.
    std::function<void(TrackerStacking::Answer)> apply = [&](TrackerStacking::Answer answer) {
        switch (answer) {
        case TrackerStacking::Answer::raise:
            raiseTrackers();
            break;
        case TrackerStacking::Answer::askButtons:
            // held is the true state, including presses made while nobody listened, just as asking
            // the server would tell it.
            apply(stacking.buttonsDown(held));
            break;
        case TrackerStacking::Answer::nothing:
            break;
        }
    };
    for (int step = 0; step < 4000; ++step) {
        // Kinds 0, 1 and 8 end up as moves and 2 to 5 as the other changes; 6 presses and 7
        // releases. Pressing a button already held, or releasing one that is not, makes the step
        // do nothing.
        const int kind = int(random() % 9);
        const int button = random() % 2 ? 1 : 3;
        if (kind == 6 && !held.contains(button)) {
            held.insert(button);
            // Outside listening a press goes unheard, so the decision has to learn of it later
            // from buttonsDown.
            if (stacking.listening()) stacking.pressed(button);
        }
        if (kind == 7 && held.contains(button)) {
            held.erase(button);
            // Read before released(), which may start the watching again and so hide that a drag
            // was under way.
            const bool dragging = !stacking.watching();
            if (stacking.listening()) apply(stacking.released(button));
            // With the last button up the drag must be over in full: watching again, no longer
            // listening, and the trackers raised above whatever moved meanwhile.
            if (held.empty()) {
                drags += dragging;
                ASSERT_TRUE(stacking.watching()) << "step " << step;
                ASSERT_FALSE(stacking.listening()) << "step " << step;
                ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step;
            }
        }
        if (kind >= 6 && kind != 8) continue;
        // Moves and resizes are the most common by far.
        const TrackerStacking::Event event = root.change(kind == 1 || kind == 8 ? 0 : kind, root.anyOther(random), 0);
        // The stack has changed but the decision is not told, so a client's window may now lie
        // over the trackers until the release puts them back.
        if (!stacking.watching()) {
            ++unseen;
            continue;
        }
        apply(stacking.answer(event));
        // Watching may stop just when a button really is down. Without one, no release would come
        // to start it again.
        ASSERT_TRUE(stacking.watching() || !held.empty()) << "step " << step;
        if (stacking.watching()) {
            ASSERT_TRUE(root.shownTrackersOnTop()) << "step " << step << " kind " << kind;
        }
    }
    // Guards against a run that passes because drags or unwatched changes hardly took place.
    EXPECT_GT(drags, 50);
    EXPECT_GT(unseen, 200);
}

} // namespace
