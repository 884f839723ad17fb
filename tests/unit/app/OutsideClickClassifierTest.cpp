// Click-versus-drag over scripted monitor events: which mouse-up, if any, completes a click.
#include "app/OutsideClickClassifier.hpp"

#include <gtest/gtest.h>

using namespace tav;
using Kind = GlobalPointerMonitor::Kind;
using E = GlobalPointerMonitor::Event;

namespace {

// Lists of pointer events are fed to an OutsideClickClassifier, and the answer to the last one
// tells whether the gesture was a click. The table covers the distance and time limits, releases
// without a press and a timestamp that wraps. A separate test cancels a press halfway. Every case
// starts with a new classifier, because a press is remembered from one event to the next.
struct Case {
    const char* name;
    std::vector<E> events;
    bool click; // the last event completes a click
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class OutsideClickClassifierTest : public testing::TestWithParam<Case> {};

TEST_P(OutsideClickClassifierTest, Classifies) {
    OutsideClickClassifier classifier;
    bool last = false;
    // Each answer overwrites the one before, so only the final mouse-up is judged. In
    // SecondUpAfterAClick the first release may report a click, but the second must not.
    for (const E& e : GetParam().events)
        last = classifier.handle(e);
    EXPECT_EQ(last, GetParam().click);
    // No press may remain after the final mouse-up, whether it completed a click or not.
    EXPECT_FALSE(classifier.loseFocusActionStart());
}

constexpr std::uint32_t t0 = 50000;
// This is 0x100 below the 32-bit limit, so adding 0x200 wraps to 0x100. Unsigned subtraction still
// gives 0x200, or 512, which is under the limit of 750.
constexpr std::uint32_t nearWrap = 0xFFFFFF00u;

// Each axis is judged by itself: 1.49 across and 1.49 up is still a click, although the straight
// distance is about 2.1, while 1.5 on either axis is a drag. The time limit applies to drag events
// and not to the release. A drag event at 740 leaves the click valid and one at 750 ends it, yet a
// release after 5000 with no drag event between is a click.
INSTANTIATE_TEST_SUITE_P(
    Gestures, OutsideClickClassifierTest,
    testing::Values(Case{"Click", {{Kind::LeftMouseDown, t0, 10, 10}, {Kind::LeftMouseUp, t0 + 90, 10, 10}}, true},
                    Case{"MovedJustUnderTheThreshold",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseDragged, t0 + 50, 11.49, 8.51},
                          {Kind::LeftMouseUp, t0 + 60, 11.49, 8.51}},
                         true},
                    Case{"MovedTheThresholdAcross",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseDragged, t0 + 50, 11.5, 10},
                          {Kind::LeftMouseUp, t0 + 60, 11.5, 10}},
                         false},
                    Case{"MovedTheThresholdUpwards",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseDragged, t0 + 50, 10, 8.5},
                          {Kind::LeftMouseUp, t0 + 60, 10, 8.5}},
                         false},
                    Case{"DraggedWithoutMovingJustBeforeTheLimit",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseDragged, t0 + 740, 10, 10},
                          {Kind::LeftMouseUp, t0 + 800, 10, 10}},
                         true},
                    Case{"DraggedWithoutMovingAtTheLimit",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseDragged, t0 + 750, 10, 10},
                          {Kind::LeftMouseUp, t0 + 800, 10, 10}},
                         false},
                    Case{"LongPressWithoutMotionIsAClick",
                         {{Kind::LeftMouseDown, t0, 10, 10}, {Kind::LeftMouseUp, t0 + 5000, 10, 10}},
                         true},
                    Case{"UpWithoutDown", {{Kind::LeftMouseUp, t0, 10, 10}}, false},
                    Case{"SecondUpAfterAClick",
                         {{Kind::LeftMouseDown, t0, 10, 10},
                          {Kind::LeftMouseUp, t0 + 90, 10, 10},
                          {Kind::LeftMouseUp, t0 + 99, 10, 10}},
                         false},
                    Case{"ClockWrapsDuringAClick",
                         {{Kind::LeftMouseDown, nearWrap, 10, 10},
                          {Kind::LeftMouseDragged, nearWrap + 0x200, 10.5, 10},
                          {Kind::LeftMouseUp, nearWrap + 0x210, 10.5, 10}},
                         true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutsideClickClassifier, CancelForgetsThePress) {
    OutsideClickClassifier classifier;
    classifier.handle({Kind::LeftMouseDown, t0, 10, 10});
    // This proves that the press was recorded, so the refused release below is the work of cancel
    // and not of a press that was missed.
    EXPECT_TRUE(classifier.loseFocusActionStart());
    classifier.cancel();
    EXPECT_FALSE(classifier.handle({Kind::LeftMouseUp, t0 + 10, 10, 10}));
}

} // namespace
