// The tracker controller over fake windows, screens and preferences: pointer events are sent as root
// positions, as the window system reports them, and the test reads which slide the host was asked for.
#include "app/trackers/MouseScreenTrackerController.hpp"
#include "support/FakeScheduler.hpp"
#include "support/TrackerFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Plays pointer visits to the screen-edge trackers against a clock that moves only on advance.
// Rebuilding lays out the trackers and showing puts their windows up; after that the entered, left
// and moved handlers carry events into the controller, and the slides it asks for collect in
// host.calls. Trackers are listed left then right for each screen, so 0 and 1 belong to the left
// screen and 2 and 3 to the right one. Settings that affect placement must be set before show().
constexpr int L = padposition::left;
constexpr int R = padposition::right;
constexpr int T = padposition::top;
constexpr int B = padposition::bottom;

class TrackerControllerTest : public testing::Test {
  protected:
    FakeScheduler scheduler;
    FakeTrackerHost host;
    FakeMonitors monitors;
    ScreenSpace screens{monitors};
    FakeTrackerWindows windows;
    // Has to stay below the fakes, since members are built in declaration order and this one takes
    // them all. The host is passed twice because it fills two of the controller's roles, which
    // puts settings and recorded slides in one object.
    MouseScreenTrackerController controller{scheduler, host, host, screens, windows};

    void show() {
        controller.rebuildTrackers();
        controller.showTrackers();
    }
    int window(std::size_t index) const { return controller.trackers().at(index).tracker->window; }
    // A root point inside the tracker at index.
    Point inside(std::size_t index) const {
        // Needs a tracker whose window is currently shown, as a hidden one has no frame to
        // dereference. Trackers are one pixel wide at the edge, so the frame's own x is the only
        // column inside.
        const auto& r = *windows.shown.at(window(index));
        return {r.x, r.y + r.height / 2};
    }
    void enter(std::size_t index) { windows.handlers.entered(window(index), inside(index)); }
    void leave(std::size_t index) { windows.handlers.left(window(index)); }
    // The offset counts from the fixed point of inside(), not from the last event, so repeating
    // the same arguments reports a pointer that did not move.
    void move(std::size_t index, int dx, int dy) {
        auto p = inside(index);
        windows.handlers.moved(window(index), {p.x + dx, p.y + dy});
    }
    void coverRightScreenWithFullscreenWindow() {
        // Window frames are measured from the top. The right screen is 768 high and shares its
        // bottom with the 800 high left one, hence y = 800 - 768 = 32.
        windows.list = TrackerWindows::WindowList{{{.frame = {1280, 32, 1024, 768}, .fullscreen = true}}, 0};
    }
};

// Windows are pooled: the created count stays at 4 through every rebuild. Disabling the mouse
// slide empties the list and hides the windows but keeps the pool, while removing a screen cuts
// the pool to 2.
TEST_F(TrackerControllerTest, TwoScreensGiveFourTrackersLeftFirstAndRebuildsReuseThem) {
    show();
    ASSERT_EQ(controller.trackers().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(controller.trackers()[i].tracker->tracker->trackerPos, int(i % 2));
        EXPECT_EQ(controller.trackers()[i].screen.number, monitors.number(i / 2));
    }
    show();
    EXPECT_EQ(windows.created, 4);

    host.mouseSlideDisabled = true;
    controller.rebuildTrackers();
    EXPECT_TRUE(controller.trackers().empty());
    EXPECT_EQ(controller.trackerPoolSize(), 4u);
    for (const auto& [id, frame] : windows.shown)
        EXPECT_FALSE(frame) << id;
    controller.showTrackers();
    controller.raiseTrackers();
    EXPECT_FALSE(controller.trackersShown());
    EXPECT_TRUE(windows.raised.empty());

    host.mouseSlideDisabled = false;
    monitors.list.pop_back();
    show();
    EXPECT_EQ(controller.trackers().size(), 2u);
    EXPECT_EQ(controller.trackerPoolSize(), 2u);
    EXPECT_EQ(windows.created, 4);
}

TEST_F(TrackerControllerTest, ShowDoesNothingUntilTheNextRebuildAndRaiseOnlyAfterShow) {
    controller.rebuildTrackers();
    controller.raiseTrackers();
    EXPECT_TRUE(windows.raised.empty());
    controller.showTrackers();
    // Blanked by hand as a marker: had the second showTrackers placed the windows again, this
    // entry would have a frame.
    windows.shown[window(0)] = std::nullopt;
    controller.showTrackers();
    EXPECT_FALSE(windows.shown[window(0)]);
    controller.raiseTrackers();
    EXPECT_EQ(windows.raised.size(), 4u);
}

// Holds each expected frame twice: screenSpace counts y upwards from the bottom, gdk downwards
// from the top.
struct GeometryCase {
    const char* name;
    bool corner;
    int position;
    std::vector<Rect> screenSpace;
    std::vector<Rect> gdk;
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
};

class TrackerGeometryTest : public TrackerControllerTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(TrackerGeometryTest, PlacesTrackers) {
    host.corner = GetParam().corner;
    host.position = GetParam().position;
    show();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(*controller.trackers()[i].tracker->tracker->frame, GetParam().screenSpace[i]) << i;
        EXPECT_EQ(*windows.shown.at(window(i)), GetParam().gdk[i]) << i;
    }
}

// An edge tracker leaves 3 pixels free at both ends, so heights are 800 - 6 = 794 and 768 - 6 =
// 762. Turning the right screen's y = 3 around gives 800 - 3 - 762 = 35. For the top corner, 767
// becomes 800 - 767 - 1 = 32.
INSTANTIATE_TEST_SUITE_P(
    Places, TrackerGeometryTest,
    testing::Values(GeometryCase{"Edge",
                                 false,
                                 R | T,
                                 {{0, 3, 1, 794}, {1279, 3, 1, 794}, {1280, 3, 1, 762}, {2303, 3, 1, 762}},
                                 {{0, 3, 1, 794}, {1279, 3, 1, 794}, {1280, 35, 1, 762}, {2303, 35, 1, 762}}},
                    GeometryCase{"CornerTop",
                                 true,
                                 L | T,
                                 {{0, 799, 1, 1}, {1279, 799, 1, 1}, {1280, 767, 1, 1}, {2303, 767, 1, 1}},
                                 {{0, 0, 1, 1}, {1279, 0, 1, 1}, {1280, 32, 1, 1}, {2303, 32, 1, 1}}},
                    GeometryCase{"CornerBottom",
                                 true,
                                 R | B,
                                 {{0, 0, 1, 1}, {1279, 0, 1, 1}, {1280, 0, 1, 1}, {2303, 0, 1, 1}},
                                 {{0, 799, 1, 1}, {1279, 799, 1, 1}, {1280, 799, 1, 1}, {2303, 799, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackerControllerTest, RestingForTheDwellSlidesInAndBrushingDoesNot) {
    show();
    enter(1);
    scheduler.advance(0.05);
    // Leaving halfway through the 0.1 second dwell cancels it, so the long wait that follows
    // brings nothing.
    leave(1);
    scheduler.advance(1);
    EXPECT_TRUE(host.calls.empty());

    enter(1);
    // Entering again starts a full dwell, with no credit for the earlier 0.05: at 0.099 there is
    // still no slide.
    scheduler.advance(0.099);
    EXPECT_TRUE(host.calls.empty());
    scheduler.advance(0.001);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
    EXPECT_EQ(controller.trackers()[1].tracker->tracker->trackerState(), MouseScreenTrackerState::TaskCompleted);
}

TEST_F(TrackerControllerTest, LeavingAfterTheDwellStartedKeepsItWhenLate) {
    show();
    enter(1);
    scheduler.advance(0.1);
    // The dwell has already fired, so leaving neither takes the slide back nor adds a second one.
    leave(1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(TrackerControllerTest, OneVisitTriggersOnceAndAQuickReturnIsIgnored) {
    host.slidIn = true;
    show();
    enter(1);
    // With the pad already in, entering slides it out at once, without advancing the clock.
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideOut"});
    enter(1); // still inside after the trigger
    scheduler.advance(1);
    leave(1);
    // A return 0.15 seconds after leaving is ignored for the whole visit, and one after 0.25 is
    // accepted. The time runs from leaving and not from the trigger, which is more than a second
    // old by now.
    scheduler.advance(0.15);
    enter(1);
    scheduler.advance(1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideOut"});
    leave(1);
    scheduler.advance(0.25);
    enter(1);
    scheduler.advance(0.1);
    // The second slide is an in because the fake host has followed the slide out, and it needs the
    // dwell again.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"slideOut", "slideIn"}));
}

TEST_F(TrackerControllerTest, FullscreenWindowNeedsAPushAfterTheDelay) {
    coverRightScreenWithFullscreenWindow();
    show();
    enter(3);
    // Resting is not enough next to a fullscreen window; even ten times the dwell does nothing.
    scheduler.advance(1);
    EXPECT_TRUE(host.calls.empty());
    leave(3);

    // Long enough that the next entry is not dropped as a quick return.
    scheduler.advance(0.3);
    enter(3);
    scheduler.advance(0.19);
    // The pointer has not moved since entering, which would count as a push, but at 0.19 seconds
    // it is still before the 0.2 second delay.
    move(3, 0, 0);
    EXPECT_TRUE(host.calls.empty());
    scheduler.advance(0.01);
    move(3, 0, 5); // along the edge
    EXPECT_TRUE(host.calls.empty());
    // Same position as the event before, so the pointer is being held against the edge. The
    // earlier move changed y by 5 and counted as gliding along it.
    move(3, 0, 5); // pinned against the edge
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(TrackerControllerTest, FullscreenWindowOnAnotherScreenOrCornerPlacementLetsTheDwellWork) {
    coverRightScreenWithFullscreenWindow();
    show();
    enter(1);
    scheduler.advance(0.1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});

    // Undoes the slide in that the fake host recorded, as otherwise entering would ask for a slide
    // out. The corner setting then needs the show() below to take effect.
    host.slidIn = false;
    host.corner = true;
    host.calls.clear();
    show();
    enter(3);
    scheduler.advance(0.1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(TrackerControllerTest, PushWithoutFullscreenWindowDoesNothingExtra) {
    show();
    enter(1);
    leave(1);
    scheduler.advance(0.3);
    EXPECT_TRUE(host.calls.empty());
    host.slidIn = false;
    // Calls the push directly, past the delay and movement checks, to show that without a
    // fullscreen window the push itself has no effect.
    controller.mouseSwipedTracker(*controller.trackers()[1].tracker);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TrackerControllerTest, FollowScreenOnlyTriggersOnTheMainScreen) {
    host.followScreen = true;
    show();
    enter(1);
    scheduler.advance(0.1);
    EXPECT_TRUE(host.calls.empty());

    host.mainScreen = monitors.number(1);
    // The waits around leaving rule out the quick-return pause, so tracker 1 stays silent only
    // because the main screen is now the right one.
    scheduler.advance(0.3);
    leave(1);
    scheduler.advance(0.3);
    enter(1);
    scheduler.advance(0.1);
    EXPECT_TRUE(host.calls.empty());
    enter(3);
    scheduler.advance(0.1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(TrackerControllerTest, RebuiltAwayTrackerTriggersNothing) {
    show();
    enter(1);
    controller.rebuildTrackers();
    // With no screens left, the rebuild discards the entered tracker while its dwell is pending;
    // the clock then runs past the due time and no slide may follow.
    monitors.list.clear();
    controller.rebuildTrackers();
    scheduler.advance(1);
    EXPECT_TRUE(host.calls.empty());
}

struct SideCase {
    const char* name;
    std::optional<std::string> dock;
    bool corner;
    bool bothEdgeDisabled;
    int position;
    bool slidIn;
    bool rightTracker;
    std::vector<std::string> expected;
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class TrackerSideRuleTest : public TrackerControllerTest, public testing::WithParamInterface<SideCase> {};

// Calls triggerSlide directly, so no dwell or visit rule interferes and only the side rules
// decide. Both trackers used are those of the left screen.
TEST_P(TrackerSideRuleTest, Triggers) {
    const SideCase& c = GetParam();
    host.dock = c.dock;
    host.corner = c.corner;
    host.bothEdgeSlideDisabled = c.bothEdgeDisabled;
    host.position = c.position;
    host.slidIn = c.slidIn;
    show();
    controller.triggerSlide(*controller.trackers()[c.rightTracker ? 1 : 0].tracker);
    EXPECT_EQ(host.calls, c.expected);
}

using V = std::vector<std::string>;
// A slide in from the opposite side moves the pad first and keeps top or bottom: left bottom
// becomes 10, right top becomes 5. A dock on one side silences that side's tracker, and the other
// then works even with both edges disabled. Corner placement ignores the dock but still obeys that
// setting. Once the pad is in, only its own side slides it out.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrackerSideRuleTest,
    testing::Values(SideCase{"SameSideSlidesIn", "bottom", false, false, R | B, false, true, V{"slideIn"}},
                    SideCase{"OppositeSideMovesThePadKeepingTopAndBottom", "bottom", false, false, L | B, false, true,
                             V{"setMainPosition 10", "slideIn"}},
                    SideCase{"OppositeSideMovesThePadLeft", std::nullopt, false, false, R | T, false, false,
                             V{"setMainPosition 5", "slideIn"}},
                    SideCase{"BothEdgesDisabledIgnoresTheOppositeSide", "bottom", false, true, L | B, false, true, V{}},
                    SideCase{"BothEdgesDisabledKeepsThePadSide", "bottom", false, true, L | B, false, false,
                             V{"slideIn"}},
                    SideCase{"DockLeftIgnoresTheLeftTracker", "left", false, false, L | B, false, false, V{}},
                    SideCase{"DockLeftAcceptsTheRightTrackerWithoutAskingBothEdges", "left", false, true, L | B, false,
                             true, V{"setMainPosition 10", "slideIn"}},
                    SideCase{"DockRightIgnoresTheRightTracker", "right", false, false, R | B, false, true, V{}},
                    SideCase{"DockRightAcceptsTheLeftTracker", "right", false, true, R | B, false, false,
                             V{"setMainPosition 9", "slideIn"}},
                    SideCase{"CornerIgnoresTheDockSide", "left", true, false, L | T, false, false, V{"slideIn"}},
                    SideCase{"CornerStillHonoursBothEdgesDisabled", "right", true, true, L | T, false, true, V{}},
                    SideCase{"SlidInPadSideSlidesOut", "bottom", false, false, R | B, true, true, V{"slideOut"}},
                    SideCase{"SlidInOppositeSideDoesNothing", "bottom", false, false, R | B, true, false, V{}},
                    SideCase{"SlidInDockSideIgnored", "right", false, false, R | B, true, true, V{}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
