// Which root events raise the edge trackers: a table of single events, then a simulated root stack driven
// through random moves, restacks, creations and circulations, raising the trackers whenever asked.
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
