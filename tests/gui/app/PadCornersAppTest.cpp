// The real program under Xvfb and openbox with no compositor, its main pad over a red window: as the pad first
// shows after the start, and as it slides out and in again later, no corner of it outside its rounded outline
// ever shows black. A frame or two of black corners is what the eye catches, so the screen is read on a thread of
// its own as often as X answers.
#include "gui/app/StoredWorkspaces.hpp"
#include "pads/RoundedBkg.hpp"
#include "state/RecordJson.hpp"
#include "support/Compositing.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// After GoogleTest: Xlib's macros break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace tav;
using namespace tav::test;

namespace {

constexpr int kScreenW = 1280, kScreenH = 800;
// Where the pad is stored: at the right edge, with this top, size and corner radius on the screen (y down).
constexpr int kPadTop = 100, kPadWidth = 480, kPadHeight = 600;
constexpr int kRadius = int(kPadCornerRadius);
constexpr int kMiddleRow = kPadTop + kPadHeight / 2;

const char* const kPhases[] = {"first show", "slide-out 1", "slide-in 1", "slide-out 2", "slide-in 2"};
constexpr int kPhaseCount = 5;

// One read of the screen: whether the pad showed in its middle row, and how many pixels of its corners outside
// the rounded outline were black.
struct Sight {
    int phase = 0;
    bool padSeen = false;
    int black = 0;
};

bool black(unsigned long pixel) {
    return ((pixel >> 16) & 0xff) <= 8 && ((pixel >> 8) & 0xff) <= 8 && (pixel & 0xff) <= 8;
}

bool redPixel(unsigned long pixel) {
    return ((pixel >> 16) & 0xff) > 200 && ((pixel >> 8) & 0xff) < 40 && (pixel & 0xff) < 40;
}

// Reads the pad's corner rows and middle row on a connection and thread of its own until stopped.
class CornerWatch {
  public:
    CornerWatch() : thread_([this] { watch(); }) {}
    ~CornerWatch() { stop(); }
    CornerWatch(const CornerWatch&) = delete;
    CornerWatch& operator=(const CornerWatch&) = delete;

    // What the case is doing now; each sight carries it.
    std::atomic<int> phase{0};
    // How many reads of this phase saw the pad so far.
    int padReads(int of) const { return padReads_[of].load(); }

    std::vector<Sight> stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        return sights_;
    }

  private:
    void watch() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const Window root = DefaultRootWindow(display);
        while (!stopping_) {
            XImage* top = XGetImage(display, root, 0, kPadTop, kScreenW, kRadius, AllPlanes, ZPixmap);
            XImage* bottom =
                XGetImage(display, root, 0, kPadTop + kPadHeight - kRadius, kScreenW, kRadius, AllPlanes, ZPixmap);
            XImage* middle = XGetImage(display, root, 0, kMiddleRow, kScreenW, 1, AllPlanes, ZPixmap);
            if (top && bottom && middle) {
                sights_.push_back(look(top, bottom, middle));
                if (sights_.back().padSeen) ++padReads_[sights_.back().phase];
            }
            for (XImage* image : {top, bottom, middle})
                if (image) XDestroyImage(image);
        }
        XCloseDisplay(display);
    }

    Sight look(XImage* top, XImage* bottom, XImage* middle) const {
        Sight sight{phase.load()};
        // The pad comes in from the right: its frame starts at the first pixel of the middle row that is not red.
        int left = 0;
        while (left < kScreenW && redPixel(XGetPixel(middle, left, 0)))
            ++left;
        sight.padSeen = left < kScreenW;
        if (!sight.padSeen) return sight;
        for (const bool rightSide : {false, true})
            for (const bool lower : {false, true}) {
                const int x0 = rightSide ? left + kPadWidth - kRadius : left;
                const double cx = rightSide ? x0 : x0 + kRadius, cy = lower ? 0 : kRadius;
                XImage* rows = lower ? bottom : top;
                for (int y = 0; y < kRadius; ++y)
                    for (int x = std::max(0, x0); x < std::min(kScreenW, x0 + kRadius); ++x)
                        // Outside the arc, clear of its smoothed edge.
                        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > kRadius + 1.5 && black(XGetPixel(rows, x, y)))
                            ++sight.black;
            }
        return sight;
    }

    std::vector<Sight> sights_;
    std::array<std::atomic<int>, kPhaseCount> padReads_{};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The program's stored documents hold one workspace with a page of one light grey and the pad where the corner
// reads look; a red window lies under it.
class PadCorners : public testing::Test {
  protected:
    void SetUp() override {
        web.serve("/", LoopbackServer::Response{.body = "<!DOCTYPE html><html><body style='background:#e0e0e0'>"
                                                        "<p>Corners</p></body></html>"});
        writeWorkspaces({{"w1", "p1", web.url("/")}}, "w1");
        GlobalPrefs prefs;
        prefs.currFocusedWorkspace = "w1";
        prefs.mainPosition = PadPosition(6);
        prefs.mainState = PadState::Normal;
        prefs.mainFrame = Rect{double(kScreenW - 15 - kPadWidth), double(kScreenH - kPadTop - kPadHeight),
                               double(kPadWidth), double(kPadHeight)};
        writeStoredDocument("globalPrefs", record_json::encodeGlobalPrefs(prefs));
        // One row short of the screen, so the program does not take it for a full-screen window.
        below = redBackdrop(kScreenW, kScreenH - 1);
        ASSERT_TRUE(runUntil([&] { return below->get_mapped() && red(screenPixel(kScreenW / 2, kMiddleRow)); }, 10));
    }

    // Launches the program, which shows the pad at the start, and answers where the pad is.
    void launch() {
        app = std::make_unique<ProgramUnderTest>();
        ASSERT_TRUE(app->started());
        const auto at = waitForMainPadSlidIn();
        ASSERT_TRUE(at) << "the pad shows at the start";
        ASSERT_EQ(at->y, kPadTop);
        ASSERT_EQ(at->width, kPadWidth);
        ASSERT_EQ(at->height, kPadHeight);
        padX = at->x;
    }

    bool padShown() { return !red(screenPixel(padX + kPadWidth / 2, kMiddleRow)); }
    bool pageShown() {
        const Rgb p = screenPixel(padX + kPadWidth / 2, kMiddleRow);
        return std::abs(p.r - 0xe0) <= 6 && std::abs(p.g - 0xe0) <= 6 && std::abs(p.b - 0xe0) <= 6;
    }
    bool cornerCut() { return red(screenPixel(padX + 1, kPadTop + 1)); }
    bool settledIn() { return pageShown() && cornerCut(); }

    // Out by a click on the far side, in by pushing the pointer against the pad's edge.
    bool slideOut() {
        input.moveTo(40, 400);
        input.click();
        return runUntil([&] { return storedMainState() == 1 && !padShown(); }, 10);
    }
    bool slideIn() {
        input.moveTo(kScreenW - 1, 400);
        return runUntil(
                   [&] {
                       if (storedMainState() == 0) return true;
                       input.moveBy(1, 0);
                       return false;
                   },
                   10) &&
               runUntil([&] { return settledIn(); }, 10);
    }

    LoopbackServer web;
    std::unique_ptr<Gtk::Window> below;
    std::unique_ptr<ProgramUnderTest> app;
    int padX = 0;
    XTestDriver input;
};

TEST_F(PadCorners, NoCornerShowsBlackAsThePadFirstShowsOrSlidesIn) {
    CornerWatch watch;
    launch();
    // The reads on the other thread go on as they can on a busy machine: each phase that ends with the pad in ends
    // once they have seen it.
    auto seenBy = [&](int phase) { return runUntil([&] { return watch.padReads(phase) > 0; }, 10); };
    ASSERT_TRUE(runUntil([&] { return settledIn(); }, 30)) << "the page is drawn, the corners cut";
    ASSERT_TRUE(seenBy(0));
    for (int round = 0; round < 2; ++round) {
        watch.phase = 1 + 2 * round;
        ASSERT_TRUE(slideOut()) << "round " << round;
        watch.phase = 2 + 2 * round;
        ASSERT_TRUE(slideIn()) << "round " << round;
        ASSERT_TRUE(seenBy(2 + 2 * round));
    }
    const auto sights = watch.stop();

    for (int phase = 0; phase < kPhaseCount; ++phase) {
        int seen = 0, withBlack = 0, mostBlack = 0;
        for (const Sight& s : sights)
            if (s.phase == phase && s.padSeen) {
                ++seen;
                withBlack += s.black > 0;
                mostBlack = std::max(mostBlack, s.black);
            }
        std::printf("[ %s ] %d reads with the pad, %d with black corners, at most %d black pixels\n", kPhases[phase],
                    seen, withBlack, mostBlack);
        EXPECT_EQ(withBlack, 0) << kPhases[phase] << ": up to " << mostBlack
                                << " pixels of the corners outside the rounded outline showed black";
    }
}

// The pad's window is made anew when a compositor starts while the pad is out, and again on the slide-in after one
// stopped while it was in: each slide-in draws its page afresh where the backdrop showed, and its corners show what
// lies behind.
TEST_F(PadCorners, ThePageStillShowsInAPadMadeAnewForACompositorThatStartsOrStops) {
    launch();
    ASSERT_TRUE(runUntil([&] { return settledIn(); }, 30)) << "the page is drawn, the corners cut";
    ASSERT_TRUE(slideOut());
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not start compositing";
    EXPECT_TRUE(slideIn()) << "the page and clear corners with the compositor";

    ASSERT_TRUE(compositor.stop());
    ASSERT_TRUE(slideOut());
    EXPECT_TRUE(slideIn()) << "the page and cut corners without the compositor";
}

} // namespace
