// The real program under Xvfb and openbox, its pads slid out: another client's window dragged by its title
// bar through openbox, and a window raised over the edge while the button is held. The edge trackers are
// found among the root's children by name and their stacking read from another connection.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ManagedWindow.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace tav::test;

namespace {

constexpr int screenWidth = 1280, screenHeight = 800;

class Desktop {
  public:
    Desktop() : display(XOpenDisplay(nullptr)), root(DefaultRootWindow(display)) {}
    ~Desktop() { XCloseDisplay(display); }

    std::vector<Window> children() {
        Window r = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> order;
        if (XQueryTree(display, root, &r, &parent, &list, &count)) order.assign(list, list + count);
        if (list) XFree(list);
        return order;
    }
    std::vector<Window> shownTrackers() {
        std::vector<Window> found;
        for (Window w : children()) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(display, w, &name) && name && std::strcmp(name, "tavloren-edge-tracker") == 0 &&
                XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable)
                found.push_back(w);
            if (name) XFree(name);
        }
        return found;
    }
    // No mapped window of another client above the lowest shown tracker.
    bool trackersOnTop(const std::vector<Window>& trackers) {
        const auto order = children();
        auto it = std::find_first_of(order.begin(), order.end(), trackers.begin(), trackers.end());
        if (it == order.end()) return false;
        for (; it != order.end(); ++it) {
            XWindowAttributes a;
            if (std::find(trackers.begin(), trackers.end(), *it) == trackers.end() &&
                XGetWindowAttributes(display, *it, &a) && a.map_state == IsViewable)
                return false;
        }
        return true;
    }
    Display* display;
    Window root;
};

TEST(TrackersDragApp, AWindowRaisedOverTheEdgeDuringADragIsAnsweredAtTheReleaseAndTheEdgeStillSlidesIn) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitForMainPadOnScreen());
    XTestDriver input;
    input.moveTo(40, 400);
    // A click the first show's pause swallows is clicked again: a starved program may end the pause late.
    ASSERT_TRUE(runUntil(
        [&] {
            input.click();
            return runUntil([] { return storedMainState() == 1; }, 3);
        },
        30));

    Desktop desktop;
    std::vector<Window> trackers;
    ASSERT_TRUE(runUntil(
        [&] {
            trackers = desktop.shownTrackers();
            return !trackers.empty() && desktop.trackersOnTop(trackers);
        },
        10));
    ManagedWindow managed;
    int x = 0, y = 0;
    ASSERT_TRUE(runUntil([&] { return managed.titleBar(x, y); }, 10));
    ASSERT_TRUE(runUntil([&] { return desktop.trackersOnTop(trackers); }, 5));

    input.moveTo(x, y);
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    for (int step = 1; step <= 20; ++step) {
        input.moveTo(x + 8 * step, y + 4 * step);
        runFor(0.02);
    }
    runFor(0.3);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window cover = XCreateWindow(desktop.display, desktop.root, screenWidth - 100, 0, 100, screenHeight, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(desktop.display, cover);
    XSync(desktop.display, False);
    runFor(0.5);
    EXPECT_FALSE(desktop.trackersOnTop(trackers)) << "the program still watched the stack during the drag";

    input.release(1);
    EXPECT_TRUE(runUntil([&] { return desktop.trackersOnTop(trackers); }, 5));
    input.moveTo(screenWidth - 1, 400);
    EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 10));
}

} // namespace
