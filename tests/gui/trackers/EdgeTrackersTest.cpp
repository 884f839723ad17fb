// The edge trackers on a real X server: XTest moves the pointer as a mouse would, the trackers are real
// input windows, and a recording host shows which slide was asked for.
#include "app/MouseScreenTrackerController.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11TrackerWindows.hpp"
#include "support/MainLoop.hpp"
#include "support/TrackerFakes.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

using namespace tav;
using namespace tav::test;

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;

class EdgeTrackers : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(connection.isOpen());
        screens.list = {{1, {0, 0, screenWidth, screenHeight}}};
        host.position = padposition::right | padposition::bottom;
        driver.moveTo(300, screenHeight / 2);
    }

    void showTrackers() {
        controller = std::make_unique<MouseScreenTrackerController>(MainLoopScheduler::shared(), host, screens, windows);
        controller->rebuildTrackers();
        controller->showTrackers();
        runFor(0.2);
    }

    X11EventConnection connection;
    X11TrackerWindows windows{connection};
    FakeTrackerHost host;
    FakeTrackerScreens screens;
    XTestDriver driver;
    std::unique_ptr<MouseScreenTrackerController> controller;
};

TEST_F(EdgeTrackers, RestingOnTheRightEdgeSlidesInAfterTheDwell) {
    showTrackers();
    const double start = MainLoopScheduler::shared().now();
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_GE(MainLoopScheduler::shared().now() - start, 0.1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(EdgeTrackers, BrushingTheEdgeSlidesNothing) {
    showTrackers();
    driver.moveTo(screenWidth - 1, 300);
    runFor(0.03);
    driver.moveTo(screenWidth - 200, 300);
    runFor(0.5);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(EdgeTrackers, TheTopCornerTriggersAndTheEdgeBelowItDoesNot) {
    host.corner = true;
    host.position = padposition::left | padposition::top;
    showTrackers();
    driver.moveTo(0, 200);
    runFor(0.4);
    EXPECT_TRUE(host.calls.empty());
    driver.moveTo(0, 0);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(EdgeTrackers, OnTwoMonitorsTheRightOnesEdgeTriggers) {
    // Split the screen into two RandR monitors, as two monitors side by side would show.
    Display* d = connection.display();
    const Window root = connection.rootWindow();
    int count = 0;
    XRRMonitorInfo* old = XRRGetMonitors(d, root, True, &count);
    for (int i = 0; i < count; ++i) XRRDeleteMonitor(d, root, old[i].name);
    XRRFreeMonitors(old);
    const char* names[] = {"LEFT", "RIGHT"};
    for (int i = 0; i < 2; ++i) {
        XRRMonitorInfo* m = XRRAllocateMonitor(d, 0);
        m->name = XInternAtom(d, names[i], False);
        m->primary = i == 0;
        m->x = i * screenWidth / 2;
        m->y = 0;
        m->width = screenWidth / 2;
        m->height = screenHeight;
        m->mwidth = 200;
        m->mheight = 250;
        XRRSetMonitor(d, root, m);
        XRRFreeMonitors(m);
    }
    XSync(d, False);
    // Xvfb keeps listing its output's own monitor beside ours.
    XRRMonitorInfo* now = XRRGetMonitors(d, root, True, &count);
    screens.list.clear();
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = now[i];
        if (m.noutput > 0) continue;
        screens.list.push_back({std::uint32_t(screens.list.size() + 1),
            {double(m.x), double(screenHeight - m.y - m.height), double(m.width), double(m.height)}});
    }
    XRRFreeMonitors(now);
    ASSERT_EQ(screens.list.size(), 2u);

    host.followScreen = true;
    host.mainScreen = 2;
    showTrackers();
    ASSERT_EQ(controller->trackers().size(), 4u);

    driver.moveTo(screenWidth / 2 - 1, 300); // the left monitor's right edge
    runFor(0.4);
    EXPECT_TRUE(host.calls.empty());
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

} // namespace
