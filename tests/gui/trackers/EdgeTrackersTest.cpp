// The edge trackers on a real X server: XTest moves the pointer as a mouse would, the trackers are real
// input windows, and a recording host shows which slide was asked for.
#include "app/trackers/MouseScreenTrackerController.hpp"
#include "platform/X11EventConnection.hpp"
#include "platform/X11TrackerWindows.hpp"
#include "support/MainLoop.hpp"
#include "support/ManagedWindow.hpp"
#include "support/TrackerFakes.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include <memory>

using namespace tav;
using namespace tav::test;

namespace {

// The tests take the X server's screen to be exactly this size: screenWidth - 1, or 1279, is used
// as the last pixel column, and a window counts as full-screen only at 1280 by 800.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;

// Holds one tracker setup per test. A test first adjusts the host, the screens or the pointer,
// then calls showTrackers(), moves the pointer through the driver, and reads host.calls to see
// which slides were asked for.
class EdgeTrackers : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(connection.isOpen());
        host.position = padposition::right | padposition::bottom;
        // Parks the pointer at (300, 400), away from the edges, so that a later move to the edge
        // is a real entry.
        driver.moveTo(300, screenHeight / 2);
    }

    // Kept out of SetUp because the controller is built from the current host and *screens: a test
    // that needs another position, corner, slide state or screen list has to set it before this
    // call.
    void showTrackers() {
        controller =
            std::make_unique<MouseScreenTrackerController>(MainLoopScheduler::shared(), host, host, *screens, windows);
        controller->rebuildTrackers();
        controller->showTrackers();
        // Gives the loop time to get the tracker windows onto the screen before the test moves the
        // pointer.
        runFor(0.2);
    }

    X11EventConnection connection;
    X11TrackerWindows windows{connection};
    FakeTrackerHost host;
    // Read only when showTrackers() builds the controller, so pointing it elsewhere afterwards
    // changes nothing.
    const ScreenSpace* screens = &ScreenSpace::shared();
    XTestDriver driver;
    // Null until showTrackers(). Declared after the connection, the windows and the host, so it is
    // destroyed before them; keep that order, since it is built on references to them.
    std::unique_ptr<MouseScreenTrackerController> controller;
    FakeMonitors split;
};

TEST_F(EdgeTrackers, RestingOnTheRightEdgeSlidesInAfterTheDwell) {
    showTrackers();
    const double start = MainLoopScheduler::shared().now();
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    // The clock was read before the move, so the measured time covers the whole stay on the edge.
    // A slide fired at the entry itself would come well under 0.1 seconds and fail here.
    EXPECT_GE(MainLoopScheduler::shared().now() - start, 0.1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

// The pointer is already on the column when the trackers appear, so their windows come up beneath
// it. That must not count as a visit; only leaving the edge and coming back may slide out.
TEST_F(EdgeTrackers, TrackersShownUnderTheRestingPointerWaitForAFreshVisit) {
    host.slidIn = true;
    driver.moveTo(screenWidth - 1, 300);
    showTrackers();
    runFor(0.4);
    EXPECT_TRUE(host.calls.empty());
    driver.moveTo(screenWidth - 200, 300);
    runFor(0.3);
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideOut"});
}

TEST_F(EdgeTrackers, BrushingTheEdgeSlidesNothing) {
    showTrackers();
    // A loaded machine may stall this process past the dwell; only a brush that really stayed short counts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // An earlier attempt that stalled may have recorded a slide, so each attempt starts again
        // from an empty record and a slid-out host.
        host.calls.clear();
        host.slidIn = false;
        const double start = MainLoopScheduler::shared().now();
        driver.moveTo(screenWidth - 1, 300);
        runFor(0.03);
        driver.moveTo(screenWidth - 200, 300);
        runFor(0.01);
        // Taken before the long wait, so it measures the brush alone. The two pauses add up to
        // 0.04 seconds, which leaves about 0.05 for scheduling delays.
        const bool brief = MainLoopScheduler::shared().now() - start < 0.09;
        // Waits well past the dwell even when the attempt is thrown away, so that a late slide
        // lands in this attempt's record and not in the next one's.
        runFor(0.5);
        if (!brief) continue;
        EXPECT_TRUE(host.calls.empty());
        return;
    }
    GTEST_SKIP() << "the loop never ran quickly enough to brush the edge";
}

TEST_F(EdgeTrackers, TheTopCornerTriggersAndTheEdgeBelowItDoesNot) {
    host.corner = true;
    host.position = padposition::left | padposition::top;
    showTrackers();
    // On the left edge but 200 pixels below the corner: in corner mode a rest here has to stay
    // without effect, though it lasts longer than the dwell.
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
    // Clears the monitors already defined, so that leftovers of an earlier run don't mix with the
    // two made next.
    for (int i = 0; i < count; ++i)
        XRRDeleteMonitor(d, root, old[i].name);
    XRRFreeMonitors(old);
    const char* names[] = {"LEFT", "RIGHT"};
    for (int i = 0; i < 2; ++i) {
        // Allocated with no outputs, which is what later tells these monitors apart from the one
        // that belongs to a real output.
        XRRMonitorInfo* m = XRRAllocateMonitor(d, 0);
        m->name = XInternAtom(d, names[i], False);
        m->primary = i == 0;
        // Gives x = 0 for LEFT and x = 640 for RIGHT, each 640 wide, so the two halves meet
        // without a gap or an overlap.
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
    // GDK keeps showing Xvfb's one output as one monitor, so the screens come from RandR's list, where Xvfb
    // also keeps its output's own monitor beside ours.
    XRRMonitorInfo* now = XRRGetMonitors(d, root, True, &count);
    split.list.clear();
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = now[i];
        // Only a monitor backed by an output has a count above zero, so this keeps just the two
        // made above.
        if (m.noutput > 0) continue;
        char* name = XGetAtomName(d, m.name);
        split.list.push_back({.geometry = {double(m.x), double(m.y), double(m.width), double(m.height)},
                              .primary = m.primary != 0,
                              .model = name ? name : ""});
        XFree(name);
    }
    XRRFreeMonitors(now);
    ASSERT_EQ(split.list.size(), 2u);
    ScreenSpace splitSpace(split);
    // Has to come before showTrackers(), which hands *screens to the controller.
    screens = &splitSpace;

    host.followScreen = true;
    // Makes the second screen the main one, so its edge is the one expected to trigger while the
    // other screen's edge stays quiet.
    host.mainScreen = screens->screens().at(1).number;
    showTrackers();
    ASSERT_EQ(controller->trackers().size(), 4u);

    // Column 639 is an edge of a monitor but lies in the middle of the whole X screen.
    driver.moveTo(screenWidth / 2 - 1, 300); // the left monitor's right edge
    runFor(0.4);
    EXPECT_TRUE(host.calls.empty());
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

// Another X client's window that asks the window manager for the full-screen state before it maps.
class FullscreenWindow {
  public:
    // Uses a connection of its own, so the server and the window manager see a separate client.
    // The state is written before mapping because a window manager reads the property when it
    // first manages a window; later changes go through client messages instead.
    FullscreenWindow() {
        display = XOpenDisplay(nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        // Format 32 data is passed to Xlib as an array of longs. An Atom is an unsigned long, so
        // its address can be handed over directly.
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
        XMapWindow(display, window);
        XSync(display, False);
    }
    // Closing the connection also makes the server destroy the window, so the next test finds the
    // screen free of it.
    ~FullscreenWindow() { XCloseDisplay(display); }
    // The window is created at 400 by 300, so reaching the screen's size shows that the window
    // manager has honoured the request. Callers poll this, as that happens some time after the
    // mapping.
    bool coversTheScreen() {
        XWindowAttributes a;
        return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable && a.width == screenWidth &&
               a.height == screenHeight;
    }
    Display* display;
    Window window;
};

// Three stages: resting on the edge does nothing, a push right after a fresh entry does nothing
// either, and a push once the delay has passed slides in.
TEST_F(EdgeTrackers, OverAFullscreenWindowOnlyAPushAfterTheDelaySlidesIn) {
    FullscreenWindow fullscreen;
    ASSERT_TRUE(runUntil([&] { return fullscreen.coversTheScreen(); }, 5));
    showTrackers();
    driver.moveTo(screenWidth - 1, 300);
    runFor(0.4);
    EXPECT_TRUE(host.calls.empty()) << "resting must not be enough";

    // Leaves the edge so that the next move is a new entry and the delay starts over.
    driver.moveTo(screenWidth - 300, 300);
    runFor(0.3);
    // Read before the move, so the time since the real entry can only be shorter than what is
    // measured from here.
    const double entered = MainLoopScheduler::shared().now();
    driver.moveTo(screenWidth - 1, 300);
    runFor(0.05); // raw motion is selected once the entry is seen
    driver.moveBy(5, 0);
    runFor(0.05);
    // The two pauses take 0.1 seconds. If the machine needed 0.18 or more, the first push may have
    // come after the delay and its result would prove nothing.
    if (MainLoopScheduler::shared().now() - entered >= 0.18)
        GTEST_SKIP() << "the machine stalled this process past the delay";
    EXPECT_TRUE(host.calls.empty()) << "a push right after the entry must not count";
    // Together with the earlier pauses this puts the second push at least 0.25 seconds after the
    // clock was read.
    runFor(0.15);
    // The pointer is already in the last column and can't move further, so only the raw motion
    // shows this push.
    driver.moveBy(5, 0); // pinned against the edge
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

TEST_F(EdgeTrackers, APressHeldOnTheColumnDoesNotTriggerAgain) {
    host.slidIn = true;
    showTrackers();
    driver.moveTo(screenWidth - 1, 300);
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideOut"});
    // The window manager's grab sends a leave and an enter with the pointer unmoved.
    driver.press(1);
    runFor(0.4);
    driver.release(1);
    runFor(0.5);
    // The list must still hold the single slide from before the press; a second trigger during the
    // hold or after the release would add an entry.
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideOut"});
}

// Tells whether no visible foreign window lies above the lowest tracker. With W foreign and T1, T2
// trackers, bottom to top, W T1 T2 passes and T1 W T2 fails. Unmapped windows in between are
// ignored, and finding no tracker at all counts as false.
bool trackersOnTop(Display* d, Window root, const std::vector<unsigned long>& trackers) {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &r, &parent, &children, &count)) return false;
    std::vector<Window> order(children, children + count);
    XFree(children);
    // Bottom to top: after the first tracker only trackers may follow.
    std::size_t firstTracker = order.size();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (std::find(trackers.begin(), trackers.end(), order[i]) != trackers.end()) {
            firstTracker = i;
            break;
        }
    if (firstTracker == order.size()) return false;
    for (std::size_t i = firstTracker; i < order.size(); ++i) {
        XWindowAttributes a;
        const bool tracker = std::find(trackers.begin(), trackers.end(), order[i]) != trackers.end();
        if (!tracker && XGetWindowAttributes(d, order[i], &a) && a.map_state == IsViewable) return false;
    }
    return true;
}

// Another client's window over the right edge, raised above everything; override-redirect like a menu, so
// the window manager leaves its place alone.
Window coverTheRightEdge(Display* other, Window root) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // Covers columns 1180 to 1279 over the full height, so the whole right edge lies beneath it.
    const Window cover = XCreateWindow(other, root, screenWidth - 100, 0, 100, screenHeight, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(other, cover);
    // Returns only once the server has handled the raise, so the caller can check the stacking at
    // once. The window lives as long as the caller's connection.
    XSync(other, False);
    return cover;
}

TEST_F(EdgeTrackers, TrackersComeBackAboveAWindowRaisedOverThem) {
    showTrackers();
    std::vector<unsigned long> xids;
    for (const auto& placed : controller->trackers())
        xids.push_back(windows.xid(placed.tracker->window));
    Display* other = XOpenDisplay(nullptr);
    const Window root = DefaultRootWindow(other);
    ASSERT_TRUE(trackersOnTop(other, root, xids));

    const Window cover = coverTheRightEdge(other, root);
    ASSERT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));

    XRaiseWindow(other, cover);
    XSync(other, False);
    // The main loop hasn't run since the raise, so the trackers have had no chance to answer. This
    // proves that the cover really got above them and that the next wait sees them return.
    EXPECT_FALSE(trackersOnTop(other, root, xids));
    EXPECT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));
    XCloseDisplay(other);
}

TEST_F(EdgeTrackers, AWindowRaisedOverTheEdgeStillLetsTheTrackerFire) {
    showTrackers();
    Display* other = XOpenDisplay(nullptr);
    const Window cover = coverTheRightEdge(other, DefaultRootWindow(other));
    // Time for the trackers to answer the first raise, so that the XRaiseWindow after it is a
    // second, separate one.
    runFor(0.3);
    XRaiseWindow(other, cover);
    XSync(other, False);
    runFor(0.3);
    driver.moveTo(screenWidth - 1, 300);
    EXPECT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
    XCloseDisplay(other);
}

// Counts the restacks of the trackers another client sees.
class TrackerRestacks {
  public:
    TrackerRestacks(const std::vector<unsigned long>& trackers) : display(XOpenDisplay(nullptr)) {
        for (unsigned long t : trackers)
            XSelectInput(display, t, StructureNotifyMask);
        XSync(display, False);
    }
    ~TrackerRestacks() { XCloseDisplay(display); }
    // The sync brings in every event the server has sent so far, then the queue is drained without
    // blocking. The result is the total since construction, not since the last call.
    int count() {
        XSync(display, False);
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            // A ConfigureNotify also reports moves and resizes, so a count of zero means that the
            // trackers weren't touched in any of these ways.
            seen += e.type == ConfigureNotify;
        }
        return seen;
    }
    Display* display;
    int seen = 0;
};

TEST_F(EdgeTrackers, DraggingAnotherWindowAboutLeavesTheTrackersAlone) {
    showTrackers();
    std::vector<unsigned long> xids;
    for (const auto& placed : controller->trackers())
        xids.push_back(windows.xid(placed.tracker->window));
    Display* other = XOpenDisplay(nullptr);
    const Window root = DefaultRootWindow(other);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window dragged = XCreateWindow(other, root, 300, 300, 200, 150, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(other, dragged);
    XSync(other, False);
    ASSERT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));
    // Lets any raise caused by the new window finish before counting starts.
    runFor(0.2);

    TrackerRestacks restacks(xids);
    for (int step = 0; step < 20; ++step) {
        // Changes place and size but not the stacking. At the last step the window spans columns
        // 490 to 708, so it stays far from the right edge.
        XMoveResizeWindow(other, dragged, 300 + 10 * step, 300 + 5 * step, 200 + step, 150);
        XSync(other, False);
        runFor(0.02);
    }
    runFor(0.2);
    EXPECT_EQ(restacks.count(), 0);

    // A real restack over them still raises them, and the counter sees it.
    XRaiseWindow(other, dragged);
    XSync(other, False);
    ASSERT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));
    EXPECT_GT(restacks.count(), 0);
    XCloseDisplay(other);
}

} // namespace

namespace {

// your_event_mask holds only what the asking client selected, so this must be given the
// application's own connection; another client's would report that client's mask.
bool watchesTheRootsChildren(X11EventConnection& connection) {
    XWindowAttributes a;
    return XGetWindowAttributes(connection.display(), connection.rootWindow(), &a) &&
           (a.your_event_mask & SubstructureNotifyMask);
}

} // namespace

// While a window is dragged by its title bar, the application stops listening to the root's
// children. The release has to restore the listening and also make up for a raise that went
// unheard in between.
TEST_F(EdgeTrackers, DraggingAWindowUnwatchesTheStackUntilReleaseAndAWindowRaisedMeanwhileLetsTheTrackerFire) {
    showTrackers();
    std::vector<unsigned long> xids;
    for (const auto& placed : controller->trackers())
        xids.push_back(windows.xid(placed.tracker->window));
    ManagedWindow managed;
    int x = 0, y = 0;
    // The title bar can be found only after the window manager has taken over the window, so its
    // position is polled for.
    ASSERT_TRUE(runUntil([&] { return managed.titleBar(x, y); }, 5));
    Display* other = XOpenDisplay(nullptr);
    const Window root = DefaultRootWindow(other);
    ASSERT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));
    ASSERT_TRUE(watchesTheRootsChildren(connection));

    driver.moveTo(x, y);
    runFor(0.1);
    driver.press(1);
    runFor(0.1);
    TrackerRestacks restacks(xids);
    for (int step = 1; step <= 20; ++step) {
        // Moves in small steps, 160 by 80 pixels in all, as a hand would, with time for the loop
        // to follow after each one.
        driver.moveTo(x + 8 * step, y + 4 * step);
        runFor(0.02);
    }
    EXPECT_TRUE(runUntil([&] { return !watchesTheRootsChildren(connection); }, 3));
    EXPECT_EQ(restacks.count(), 0);

    // Raised over the edge while the button is still held: seen only at the release.
    coverTheRightEdge(other, root);
    // Long enough for the trackers to come back if the raise had been noticed, so that the next
    // check means something.
    runFor(0.3);
    EXPECT_FALSE(trackersOnTop(other, root, xids)) << "the root's children were still watched";

    driver.release(1);
    // No window is raised after the release, so the trackers can get back on top only if the
    // release itself leads to a look at the stack.
    ASSERT_TRUE(runUntil([&] { return trackersOnTop(other, root, xids); }, 3));
    EXPECT_TRUE(watchesTheRootsChildren(connection));
    driver.moveTo(screenWidth - 1, 300);
    EXPECT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
    XCloseDisplay(other);
}

// Tells whether this client currently selects raw button releases on the root window. Like the
// root's event mask, the selection is per client, so it needs the application's connection.
bool hearsRawButtons(X11EventConnection& connection) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(connection.display(), connection.rootWindow(), &count);
    bool heard = false;
    for (int i = 0; i < count; ++i)
        heard |= masks[i].mask_len * 8 > XI_RawButtonRelease && XIMaskIsSet(masks[i].mask, XI_RawButtonRelease);
    if (masks) XFree(masks);
    return heard;
}

TEST_F(EdgeTrackers, ADragWithNothingRaisedMeanwhileEndsWithTheTrackersLeftInPlaceAndTheButtonsUnheard) {
    showTrackers();
    std::vector<unsigned long> xids;
    for (const auto& placed : controller->trackers())
        xids.push_back(windows.xid(placed.tracker->window));
    ASSERT_EQ(xids.size(), 2u) << "two trackers raised together, whose order the raise must keep";
    ManagedWindow managed;
    int x = 0, y = 0;
    ASSERT_TRUE(runUntil([&] { return managed.titleBar(x, y); }, 5));
    // Lets the raise that may follow the new window finish, so that only the drag itself is
    // counted.
    runFor(0.3);
    TrackerRestacks restacks(xids);

    driver.moveTo(x, y);
    runFor(0.1);
    driver.press(1);
    runFor(0.1);
    for (int step = 1; step <= 20; ++step) {
        driver.moveTo(x + 8 * step, y + 4 * step);
        runFor(0.02);
    }
    ASSERT_TRUE(runUntil([&] { return !watchesTheRootsChildren(connection); }, 3));
    EXPECT_TRUE(hearsRawButtons(connection));
    driver.release(1);
    // Both must hold at the same moment: the stack is watched again and the button selection,
    // needed only to notice the release, is gone.
    EXPECT_TRUE(runUntil([&] { return watchesTheRootsChildren(connection) && !hearsRawButtons(connection); }, 3));
    runFor(0.3);
    // Raising trackers that are already on top would show up here, so the release must check the
    // stacking before it changes anything.
    EXPECT_EQ(restacks.count(), 0);
}

TEST_F(EdgeTrackers, TheRootsChildrenAreWatchedOnlyWhileATrackerIsShown) {
    ASSERT_FALSE(watchesTheRootsChildren(connection));
    showTrackers();
    EXPECT_TRUE(watchesTheRootsChildren(connection));
    // Rebuilding leaves the new trackers hidden until showTrackers(), and with none shown the
    // watch on the root has to end.
    controller->rebuildTrackers();
    EXPECT_FALSE(watchesTheRootsChildren(connection));
    controller->showTrackers();
    EXPECT_TRUE(watchesTheRootsChildren(connection));
}

TEST_F(EdgeTrackers, AClickOnAnotherWindowKeepsTheStackWatched) {
    showTrackers();
    ManagedWindow managed;
    int x = 0, y = 0;
    ASSERT_TRUE(runUntil([&] { return managed.titleBar(x, y); }, 5));
    // 100 pixels below the title bar point, so the press goes to the window's content and starts
    // no move by the window manager.
    driver.moveTo(x, y + 100);
    runFor(0.1);
    // Held without any motion: unlike a title bar drag, a plain press must not suspend the watch.
    driver.press(1);
    runFor(0.3);
    EXPECT_TRUE(watchesTheRootsChildren(connection));
    driver.release(1);
    runFor(0.1);
    EXPECT_TRUE(watchesTheRootsChildren(connection));
}

// A button held from the desktop, or dragging a window there: the edge waits for the release, as before.
class EdgeTrackersWithAHeldButton : public EdgeTrackers, public testing::WithParamInterface<bool> {};

TEST_P(EdgeTrackersWithAHeldButton, PushingTheEdgeSlidesInOnlyAfterTheRelease) {
    const bool dragsAWindow = GetParam();
    showTrackers();
    ManagedWindow managed;
    int x = 0, y = 0;
    ASSERT_TRUE(runUntil([&] { return managed.titleBar(x, y); }, 5));
    if (!dragsAWindow) y += 400; // below the window, on the desktop
    driver.moveTo(x, y);
    runFor(0.1);
    driver.press(1);
    runFor(0.1);
    for (int step = 1; step <= 10; ++step) {
        // Multiplying before dividing makes the last step exact. From x = 300 the first step adds
        // 979 / 10 = 97, and the tenth adds all 979 and lands on column 1279.
        driver.moveTo(x + (screenWidth - 1 - x) * step / 10, y);
        runFor(0.02);
    }
    // Only the window drag suspends the watch, so this also confirms that the press landed where
    // the parameter says.
    EXPECT_EQ(watchesTheRootsChildren(connection), !dragsAWindow);
    runFor(0.5);
    // A push against the edge, after a rest longer than the dwell: neither may count while the
    // button is down.
    driver.moveBy(5, 0);
    runFor(0.3);
    EXPECT_TRUE(host.calls.empty());
    driver.release(1);
    // The pointer isn't moved again, so the release alone has to let the waiting edge fire.
    EXPECT_TRUE(runUntil([&] { return !host.calls.empty(); }, 3));
    EXPECT_EQ(host.calls, std::vector<std::string>{"slideIn"});
}

INSTANTIATE_TEST_SUITE_P(From, EdgeTrackersWithAHeldButton, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DraggingAWindow" : "TheDesktop";
                         });
