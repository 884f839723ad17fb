// The full-screen test as a table of window lists against one screen of a two-screen desktop.
#include "app/FullscreenAppPresence.hpp"

#include <gtest/gtest.h>

using namespace tav;
using W = TrackerWindows::ListedWindow;

namespace {

// Each table row hands isFullscreenAppPresent a window list and an optional current desktop and
// compares the answer with the expected one. The screen asked about starts at x 1280, directly
// right of otherScreen, so a row can put a window on either. The rows expect a yes for the
// fullscreen state or for a frame equal to the screen's, and a no once the window is unmapped,
// hidden, a desktop or dock, or on another desktop.
const Rect screen{1280, 0, 1024, 768};
const Rect screenFrame = screen;
const Rect otherScreen{0, 0, 1280, 800};

W window(Rect frame) { return W{.frame = frame}; }
W fullscreen(Rect frame) { return W{.frame = frame, .fullscreen = true}; }

struct Case {
    const char* name;
    std::vector<W> windows;
    std::optional<std::uint32_t> currentDesktop;
    bool expected;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class FullscreenAppPresenceTest : public testing::TestWithParam<Case> {};

TEST_P(FullscreenAppPresenceTest, Decides) {
    const Case& c = GetParam();
    EXPECT_EQ(isFullscreenAppPresent({c.windows, c.currentDesktop}, screen), c.expected);
}

// Works on its own copy, so a row can wrap window() or fullscreen() in place and change nothing
// but the desktop.
W withDesktop(W w, std::uint32_t d) {
    w.desktop = d;
    return w;
}

// A height of 767 against the screen's 768 is already no match. Desktop 0xFFFFFFFF counts although
// the current one is 0, and with no current desktop given a window on desktop 5 counts too.
INSTANTIATE_TEST_SUITE_P(
    Lists, FullscreenAppPresenceTest,
    testing::Values(
        Case{"Empty", {}, 0, false}, Case{"OrdinaryWindow", {window({1300, 40, 600, 400})}, 0, false},
        Case{"FullscreenStateOnThisScreen", {fullscreen(screenFrame)}, 0, true},
        Case{"FullscreenStateOnTheOtherScreen", {fullscreen(otherScreen)}, 0, false},
        Case{"FrameEqualToTheScreenWithoutTheState", {window({10, 10, 50, 50}), window(screenFrame)}, 0, true},
        Case{"FrameOnePixelShort", {window({1280, 0, 1024, 767})}, 0, false},
        Case{"FrameEqualToTheOtherScreen", {window(otherScreen)}, 0, false},
        Case{"Unmapped", {W{.frame = screenFrame, .mapped = false, .fullscreen = true}}, 0, false},
        Case{"Hidden", {W{.frame = screenFrame, .hidden = true, .fullscreen = true}}, 0, false},
        Case{"DesktopOrDockWindowSkipped", {W{.frame = screenFrame, .desktopOrDock = true}}, 0, false},
        Case{"OnAnotherDesktop", {withDesktop(fullscreen(screenFrame), 2)}, 0, false},
        Case{"OnAllDesktops", {withDesktop(fullscreen(screenFrame), 0xFFFFFFFF)}, 0, true},
        Case{"OnTheCurrentDesktop", {withDesktop(window(screenFrame), 2)}, 2, true},
        Case{"NoCurrentDesktopKnown", {withDesktop(window(screenFrame), 5)}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
