// A real pad window under Xvfb and openbox: where it maps, how a slide ends, how its strips drag it and its
// edges resize it, which handler sees a key first, and what the rounded background looks like with and
// without a compositor and as one starts and stops.
#include "controls/RoundedWindowShape.hpp"
#include "gui/pads/PlaceholderContent.hpp"
#include "pads/GdkScreenSource.hpp"
#include "pads/GtkPadSurface.hpp"
#include "pads/PadControllerMain.hpp"
#include "pads/PadControllerSub.hpp"
#include "platform/X11EventConnection.hpp"
#include "support/Compositing.hpp"
#include "support/Drawing.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"
#include "unit/pads/PadFakes.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

// X11 last: its macros clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace tav::test {
// A window's place in X root coordinates (y down).
struct XRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const XRect&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
    return os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}
} // namespace tav::test

using namespace tav;
using namespace tav::test;

namespace {

// PadScreen of the test X server: 1280 × 800, no panels.
constexpr int kScreenW = 1280, kScreenH = 800;

XRect xGeometry(Gtk::Window& window) {
    auto gdkWindow = window.get_window();
    if (!gdkWindow || !window.get_mapped()) return {};
    int x = 0, y = 0;
    gdkWindow->get_origin(x, y);
    return {x, y, gdkWindow->get_width(), gdkWindow->get_height()};
}

// The window manager has taken the window in (reparented and placed it) once it sets WM_STATE to normal.
bool managed(Gtk::Window& window) {
    auto gdkWindow = window.get_window();
    if (!gdkWindow || !window.get_mapped()) return false;
    const auto state =
        longsProperty(GDK_WINDOW_XDISPLAY(gdkWindow->gobj()), GDK_WINDOW_XID(gdkWindow->gobj()), "WM_STATE");
    return !state.empty() && state[0] == 1;
}

XRect frameExtents(Gtk::Window& window) {
    GdkRectangle r{};
    if (auto w = window.get_window()) gdk_window_get_frame_extents(w->gobj(), &r);
    return {r.x, r.y, r.width, r.height};
}

bool hasNetWmState(Gtk::Window& window, const char* stateName) {
    auto gdkWindow = window.get_window();
    if (!gdkWindow) return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow->gobj());
    const Atom wanted = XInternAtom(display, stateName, False);
    bool found = false;
    for (const unsigned long atom : longsProperty(display, GDK_WINDOW_XID(gdkWindow->gobj()), "_NET_WM_STATE", XA_ATOM))
        found = found || atom == wanted;
    return found;
}

struct PadRig {
    std::vector<std::string> log;
    FakeStore store;
    FakeHost host;
    X11EventConnection connection;
    GdkScreenSource screens{connection};
    PlaceholderContentFactory contents;
    GtkPadSurface* surface = nullptr;
    std::shared_ptr<PadControllerMain> controller;

    explicit PadRig(PadState state, int position = 6, PadTriggerPlace trigger = PadTriggerPlace::Edge) {
        host.log = &log;
        host.setMainScreen(screens.screens().front());
        host.shortcutAnswer = false;
        store.recipes["chat.example"] = PadRecipeView{};
        store.workspaces["ws"] = WorkspacePrefsView{};
        store.pads["m"] = PadInfoView{.padID = "m",
                                      .domainID = "chat.example",
                                      .workspaceID = "ws",
                                      .padURL = "https://chat.example/",
                                      .zoom = 1.0,
                                      .isMainPad = true};
        store.global.mainFrame = {0, 0, 400, 600};
        store.global.mainPosition = position;
        store.global.padTriggerPlace = trigger;
        store.global.mainState = state;
        auto s = std::make_unique<GtkPadSurface>();
        surface = s.get();
        controller = std::make_shared<PadControllerMain>(host.services(store, screens, contents), std::move(s));
        // The workspace in front: set up shown, it takes the stored state's place at once.
        controller->shown = true;
        controller->setup("m", nullptr);
    }
    // The slides set the state, then the pad moves its window.
    void slideIn(bool animated) {
        store.setMainState(PadState::Normal);
        controller->slide(animated, {});
    }
    ~PadRig() { controller->close(); }

    Pad& window() { return surface->window(); }
    bool settled() { return !controller->animating; }
    bool mappedAt(const XRect& r) { return window().get_mapped() && xGeometry(window()) == r; }
    // The window manager reparents a new window, and its position reads wrong until it has taken the window
    // in: wait for that, then for the place.
    bool settlesAt(const XRect& r, double seconds = 5) {
        return runUntil([&] { return managed(window()) && mappedAt(r); }, seconds);
    }
};

TEST(PadWindow, MapsUndecoratedAndKeepAboveWhereItsFrameSays) {
    PadRig rig(PadState::Normal);
    const XRect expected{kScreenW - 415, 100, 400, 600};
    ASSERT_TRUE(rig.settlesAt(expected)) << xGeometry(rig.window());
    EXPECT_EQ(xGeometry(rig.window()), expected);
    // No window-manager frame around it.
    EXPECT_EQ(frameExtents(rig.window()), expected);
    EXPECT_TRUE(runUntil([&] { return hasNetWmState(rig.window(), "_NET_WM_STATE_ABOVE"); }, 2));
    EXPECT_TRUE(hasNetWmState(rig.window(), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(rig.surface->level(), kPadLevelFloating);
}

struct SlideCase {
    const char* name;
    int position;
    PadTriggerPlace trigger;
    XRect shown;
};
class PadSlide : public testing::TestWithParam<SlideCase> {};

TEST_P(PadSlide, SlidesInToItsFrameAndOutOffScreen) {
    const auto& c = GetParam();
    PadRig rig(PadState::Minimized, c.position, c.trigger);
    runFor(0.1);
    EXPECT_FALSE(rig.window().get_mapped()); // fully hidden: not on screen at all

    rig.surface->frameAnimator().resetStats();
    const int shapesBefore = rig.window().shapeBuilds();
    bool mappedMidway = false;
    std::vector<XRect> seen;
    rig.slideIn(true);
    ASSERT_TRUE(runUntil(
        [&] {
            if (rig.window().get_mapped()) {
                const auto g = xGeometry(rig.window());
                mappedMidway = mappedMidway || (g.width > 0 && !(g == c.shown));
                if (seen.empty() || !(seen.back() == g)) seen.push_back(g);
            }
            return rig.settled();
        },
        5));
    ASSERT_TRUE(rig.settlesAt(c.shown)) << xGeometry(rig.window());
    EXPECT_TRUE(mappedMidway) << "the window should show and move while it slides";
    EXPECT_GE(seen.size(), 3u) << "it should move in steps, not jump";
    EXPECT_LE(rig.window().shapeBuilds() - shapesBefore, 1) << "the rounded shape is built once for the pad's size";
    const auto stats = rig.surface->frameAnimator().stats();
    auto steps = stats.laterStepsMs;
    std::sort(steps.begin(), steps.end());
    ASSERT_FALSE(steps.empty());
    const double median = steps[steps.size() / 2];
    std::printf("[ slide in %s ] %zu geometries, clock ticks %d, timer ticks %d, first step %.2f ms, later steps "
                "median %.2f ms, max %.2f ms\n",
                c.name, seen.size(), stats.clockTicks, stats.timerTicks, stats.firstStepMs, median, steps.back());
    // Step times are for the benchmarks; here it is enough that the mapped window was moved by its frame clock.
    EXPECT_GE(stats.clockTicks, 1) << "the slide should step on the frame clock once the window maps";

    rig.store.setMainState(PadState::Minimized);
    rig.controller->slide(true, {});
    ASSERT_TRUE(runUntil([&] { return rig.settled(); }, 5));
    ASSERT_TRUE(runUntil([&] { return !rig.window().get_mapped(); }, 3));
    EXPECT_FALSE(rig.surface->isOrderedIn());
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PadSlide,
    testing::Values(SlideCase{"edgeRight", 6, PadTriggerPlace::Edge, {kScreenW - 415, 100, 400, 600}},
                    SlideCase{"edgeLeft", 5, PadTriggerPlace::Edge, {15, 100, 400, 600}},
                    SlideCase{"cornerRightTop", 6, PadTriggerPlace::Corner, {kScreenW - 415, 15, 400, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlideOutCase {
    const char* name;
    int position;
    int bitGravity; // the corner the window's drawing stays with as it narrows
};
class PadSlideOut : public testing::TestWithParam<SlideOutCase> {};

// A focus change or a resize would repaint the whole pad; leaving, the window only narrows.
TEST_P(PadSlideOut, PaintsNothingAndKeepsItsDrawingOnTheSideStillShown) {
    const auto& c = GetParam();
    PadRig rig(PadState::Normal, c.position);
    ASSERT_TRUE(runUntil([&] { return rig.window().get_mapped(); }, 5));
    runFor(0.3);
    int draws = 0;
    rig.window().signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
            ++draws;
            return false;
        },
        false);
    rig.window().queue_draw();
    ASSERT_TRUE(runUntil([&] { return draws > 0; }, 3)) << "the window should paint before the slide";

    draws = 0;
    int gravity = -1;
    const int fullWidth = xGeometry(rig.window()).width;
    rig.store.setMainState(PadState::Minimized);
    rig.controller->slide(true, {});
    ASSERT_TRUE(runUntil(
        [&] {
            // Read once the window has first narrowed: the gravity must be in place by then.
            if (rig.window().get_mapped() && gravity < 0 && xGeometry(rig.window()).width < fullWidth) {
                XWindowAttributes attributes{};
                auto w = rig.window().get_window();
                if (XGetWindowAttributes(GDK_WINDOW_XDISPLAY(w->gobj()), GDK_WINDOW_XID(w->gobj()), &attributes))
                    gravity = attributes.bit_gravity;
            }
            return rig.settled() && !rig.window().get_mapped();
        },
        5));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(gravity, c.bitGravity);

    rig.slideIn(true);
    ASSERT_TRUE(runUntil([&] { return rig.settled() && draws > 0; }, 5)) << "a slide-in paints what it uncovers";
}

INSTANTIATE_TEST_SUITE_P(Sides, PadSlideOut,
                         testing::Values(SlideOutCase{"right", 6, NorthWestGravity},
                                         SlideOutCase{"left", 5, NorthEastGravity}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PadWindow, KeyCommandsReachThePadBeforeTheContent) {
    PadRig rig(PadState::Normal);
    ASSERT_TRUE(rig.settlesAt({kScreenW - 415, 100, 400, 600}));
    auto* content = dynamic_cast<PadPlaceholderContent*>(rig.controller->content());
    ASSERT_NE(content, nullptr);
    std::vector<std::string> contentKeys;
    content->onKey = [&](const GdkEventKey& e) { contentKeys.push_back(gdk_keyval_name(e.keyval)); };
    content->widget()->grab_focus();
    rig.window().present();
    ASSERT_TRUE(runUntil([&] { return rig.window().is_active(); }, 5));

    XTestDriver input;
    input.moveTo(kScreenW - 215, 400);
    rig.host.shortcutAnswer = true;
    input.key(XK_1, {XK_Control_L});
    ASSERT_TRUE(runUntil([&] { return !rig.host.shortcuts.empty(); }, 3));
    runFor(0.2);
    ASSERT_EQ(rig.host.shortcuts.size(), 1u);
    EXPECT_EQ(rig.host.shortcuts[0].keyName, "one");
    EXPECT_EQ(rig.host.shortcuts[0].modifiers & keyflag::counted, keyflag::command);
    for (const auto& k : contentKeys)
        EXPECT_NE(k, "1") << "the content saw a key the pad took";

    rig.host.shortcutAnswer = false;
    input.key(XK_x);
    ASSERT_TRUE(runUntil([&] { return !contentKeys.empty() && contentKeys.back() == "x"; }, 3));
    EXPECT_EQ(rig.host.shortcuts.size(), 2u); // asked first, declined

    input.key(XK_w, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(runUntil([&] { return !rig.host.closed.empty(); }, 3));
    EXPECT_EQ(rig.host.closed[0], (std::pair<std::string, bool>{"m", true}));
}

TEST(PadWindow, HoldingTheSideStripOpensTheMenuAndDraggingItMovesThePad) {
    PadRig rig(PadState::Normal);
    const XRect at{kScreenW - 415, 100, 400, 600};
    ASSERT_TRUE(rig.settlesAt(at));
    rig.window().setSideStripWidth(60);
    runFor(0.2);
    const auto countMenus = [&] { return std::count(rig.log.begin(), rig.log.end(), "mainMenu long"); };

    XTestDriver input;
    input.moveTo(at.x + 30, at.y + 300);
    runFor(0.1);
    input.press(1);
    runFor(0.3);
    EXPECT_EQ(countMenus(), 0);
    ASSERT_TRUE(runUntil([&] { return countMenus() == 1; }, 2));
    input.release(1);
    runFor(0.2);

    // A drag of more than 5 points moves the window and opens no menu; at its end the pad snaps back.
    input.moveTo(at.x + 30, at.y + 300);
    input.press(1);
    for (int i = 1; i <= 10; ++i) {
        input.moveTo(at.x + 30 - 8 * i, at.y + 300);
        runFor(0.02);
    }
    ASSERT_TRUE(runUntil([&] { return xGeometry(rig.window()).x < at.x - 40; }, 2)) << xGeometry(rig.window());
    input.release(1);
    runFor(0.7);
    EXPECT_EQ(countMenus(), 1);
    EXPECT_TRUE(rig.settlesAt(at)) << xGeometry(rig.window());
}

// Whether the widget is laid out and shown over the root point (x, y): a window the window manager has placed
// may not have laid out its views for its size yet.
bool liesUnder(Gtk::Widget& widget, int x, int y) {
    auto* top = widget.get_toplevel();
    auto window = top ? top->get_window() : Glib::RefPtr<Gdk::Window>();
    int ox = 0, oy = 0, wx = 0, wy = 0;
    if (!window || !widget.get_mapped() || !widget.translate_coordinates(*top, 0, 0, wx, wy)) return false;
    window->get_origin(ox, oy);
    const auto a = widget.get_allocation();
    return x >= ox + wx && x < ox + wx + a.get_width() && y >= oy + wy && y < oy + wy + a.get_height();
}

// Moves a held pointer from (x, y) by (dx, dy) in steps of at most 10 points, as a hand would.
void moveHeldPointer(XTestDriver& input, int x, int y, int dx, int dy) {
    const int steps = std::max(std::abs(dx), std::abs(dy)) / 10 + 1;
    for (int i = 1; i <= steps; ++i)
        input.moveTo(x + dx * i / steps, y + dy * i / steps);
}

TEST(PadWindow, DraggingTheMainPadByItsTopStripMovesItAndAtTheEndStoresItAndSnapsBack) {
    PadRig rig(PadState::Normal);
    const XRect at{kScreenW - 415, 100, 400, 600};
    ASSERT_TRUE(rig.settlesAt(at));
    ASSERT_TRUE(runUntil([&] { return liesUnder(rig.window().topStrip(), at.x + 200, at.y + 10); }, 5));
    const std::size_t stored = rig.store.mainFrameWrites.size();
    XTestDriver input;
    input.moveTo(at.x + 200, at.y + 10);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return rig.window().topStrip().pressed(); }, 5));
    moveHeldPointer(input, at.x + 200, at.y + 10, -80, 30);
    const XRect dragged{at.x - 80, at.y + 30, 400, 600};
    ASSERT_TRUE(runUntil([&] { return xGeometry(rig.window()) == dragged; }, 5)) << xGeometry(rig.window());
    input.release(1);
    // The end of the drag stores where it went, then the pad snaps back to its edge.
    ASSERT_TRUE(runUntil([&] { return rig.store.mainFrameWrites.size() > stored; }, 5));
    EXPECT_EQ(rig.store.mainFrameWrites[stored], (Rect{at.x - 80.0, kScreenH - 730.0, 400, 600}));
    EXPECT_TRUE(rig.settlesAt(at)) << xGeometry(rig.window());
}

TEST(PadWindow, DraggingTheMainPadsLeftEdgeResizesItAndStoresTheNewSize) {
    PadRig rig(PadState::Normal);
    const XRect at{kScreenW - 415, 100, 400, 600};
    ASSERT_TRUE(rig.settlesAt(at));
    ASSERT_TRUE(runUntil([&] { return liesUnder(*rig.window().resizeZones()[0], at.x + 2, at.y + 300); }, 5));
    const std::size_t stored = rig.store.mainFrameWrites.size();
    XTestDriver input;
    input.moveTo(at.x + 2, at.y + 300);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return rig.controller->resizing; }, 5));
    moveHeldPointer(input, at.x + 2, at.y + 300, -60, 0);
    const XRect wider{at.x - 60, at.y, 460, 600};
    ASSERT_TRUE(runUntil([&] { return xGeometry(rig.window()) == wider; }, 5)) << xGeometry(rig.window());
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return rig.store.mainFrameWrites.size() > stored; }, 5));
    EXPECT_EQ(rig.store.mainFrameWrites[stored], (Rect{at.x - 60.0, kScreenH - 700.0, 460, 600}));
    EXPECT_FALSE(rig.controller->resizing);
    EXPECT_TRUE(rig.settlesAt(wider)) << xGeometry(rig.window());
}

class PlainPadController final : public PadController {
  public:
    using PadController::PadController;
    bool isMainPad() const override { return false; }
    void slide(bool, const SlideStart&) override {}
    void snapToEdge(bool) override {}
    void applyFrame(bool) override {}
};

TEST(PadWindow, CtrlWClosesASubPadEvenWhenClosedFromItsOwnKeyHandler) {
    FakeStore store;
    FakeHost host;
    X11EventConnection connection;
    GdkScreenSource screens{connection};
    PlaceholderContentFactory contents;
    store.recipes["chat.example"] = PadRecipeView{};
    store.workspaces["ws"] = WorkspacePrefsView{};
    store.pads["s"] = PadInfoView{
        .padID = "s", .domainID = "chat.example", .workspaceID = "ws", .padFrame = {100, 100, 500, 400}, .zoom = 1.0};
    auto surface = std::make_unique<GtkPadSurface>();
    Pad* window = &surface->window();
    auto controller = std::make_shared<PlainPadController>(host.services(store, screens, contents), std::move(surface));
    // The application closes the pad at once, while the window is still handling the key.
    host.onClosePad = [&](const std::string&) { controller->close(); };
    controller->setup("s", nullptr);
    controller->show(true);
    // What the key needs: the window taken in by the window manager, placed, and given the focus.
    ASSERT_TRUE(runUntil([&] { return managed(*window); }, 20));
    ASSERT_TRUE(runUntil([&] { return xGeometry(*window) == XRect{100, 300, 500, 400}; }, 20)) << xGeometry(*window);
    controller->content()->widget()->grab_focus();
    ASSERT_TRUE(runUntil([&] { return window->is_active() && window->has_toplevel_focus(); }, 20));

    XTestDriver input;
    input.key(XK_w, {XK_Control_L});
    ASSERT_TRUE(runUntil([&] { return controller->closed; }, 20));
    EXPECT_TRUE(runUntil([&] { return controller->pad() == nullptr; }, 20)) << "the window goes";
    EXPECT_EQ(host.closed, (std::vector<std::pair<std::string, bool>>{{"s", true}}));
}

// A sub pad under the window manager where its record says: 500 × 400 at root (100, 300).
struct SubPadRig {
    FakeStore store;
    FakeHost host;
    X11EventConnection connection;
    GdkScreenSource screens{connection};
    PlaceholderContentFactory contents;
    GtkPadSurface* surface = nullptr;
    std::shared_ptr<PadControllerSub> controller;
    const XRect at{100, 300, 500, 400};

    SubPadRig() {
        store.recipes["chat.example"] = PadRecipeView{};
        store.workspaces["ws"] = WorkspacePrefsView{};
        store.pads["s"] = PadInfoView{.padID = "s",
                                      .domainID = "chat.example",
                                      .workspaceID = "ws",
                                      .padFrame = {100, 100, 500, 400},
                                      .zoom = 1.0};
        auto s = std::make_unique<GtkPadSurface>();
        surface = s.get();
        controller = std::make_shared<PadControllerSub>(host.services(store, screens, contents), std::move(s));
        controller->setup("s", nullptr);
        controller->show(true);
    }
    ~SubPadRig() { controller->close(); }

    Pad& window() { return surface->window(); }
    DraggableRegion& dragStrip() { return dynamic_cast<GtkPadChrome&>(surface->chrome()).dragStrip(); }
};

TEST(PadWindow, DraggingASubPadByItsDragStripMovesItAndStoresWhereItWent) {
    SubPadRig rig;
    ASSERT_TRUE(runUntil([&] { return managed(rig.window()) && xGeometry(rig.window()) == rig.at; }, 20))
        << xGeometry(rig.window());
    // In the title bar right of its buttons, where the strip lies over it.
    const int x = rig.at.x + 250, y = rig.at.y + 14;
    const std::size_t stored = rig.store.padFrameWrites.size();
    ASSERT_TRUE(runUntil([&] { return liesUnder(rig.dragStrip(), x, y); }, 5));
    XTestDriver input;
    input.moveTo(x, y);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return rig.dragStrip().pressed(); }, 5));
    moveHeldPointer(input, x, y, 120, 60);
    const XRect moved{rig.at.x + 120, rig.at.y + 60, 500, 400};
    ASSERT_TRUE(runUntil([&] { return xGeometry(rig.window()) == moved; }, 5)) << xGeometry(rig.window());
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return rig.store.padFrameWrites.size() > stored; }, 5));
    EXPECT_EQ(rig.store.padFrameWrites[stored], (std::pair<std::string, Rect>{"s", {220, 40, 500, 400}}));
    EXPECT_FALSE(rig.dragStrip().isDragging());
    EXPECT_EQ(xGeometry(rig.window()), moved);
}

TEST(PadWindow, ASubPadDragCutShortByAMenuStoresWhereThePadWent) {
    SubPadRig rig;
    ASSERT_TRUE(runUntil([&] { return managed(rig.window()) && xGeometry(rig.window()) == rig.at; }, 20))
        << xGeometry(rig.window());
    const int x = rig.at.x + 250, y = rig.at.y + 14;
    const std::size_t stored = rig.store.padFrameWrites.size();
    ASSERT_TRUE(runUntil([&] { return liesUnder(rig.dragStrip(), x, y); }, 5));
    XTestDriver input;
    input.moveTo(x, y);
    input.press(1);
    ASSERT_TRUE(runUntil([&] { return rig.dragStrip().pressed(); }, 5));
    moveHeldPointer(input, x, y, -60, 40);
    const XRect moved{rig.at.x - 60, rig.at.y + 40, 500, 400};
    ASSERT_TRUE(runUntil([&] { return xGeometry(rig.window()) == moved; }, 5)) << xGeometry(rig.window());
    // A menu takes the pointer while the button is still down; the drag never sees its release.
    Gtk::Menu menu;
    Gtk::MenuItem item("Item");
    menu.append(item);
    item.show();
    menu.popup_at_rect(rig.window().get_window(), Gdk::Rectangle(200, 80, 1, 1), Gdk::GRAVITY_NORTH_WEST,
                       Gdk::GRAVITY_NORTH_WEST, nullptr);
    const bool ended = runUntil([&] { return rig.store.padFrameWrites.size() > stored; }, 5);
    menu.popdown();
    input.release(1);
    ASSERT_TRUE(ended) << "the drag never ended";
    EXPECT_EQ(rig.store.padFrameWrites[stored], (std::pair<std::string, Rect>{"s", {40, 60, 500, 400}}));
    EXPECT_FALSE(rig.dragStrip().isDragging());
}

// Under the pad, so the corners and the translucency have something to show.
std::unique_ptr<Gtk::Window> backdrop() { return redBackdrop(kScreenW, kScreenH); }

void checkRoundedBackground(bool composited) {
    auto below = backdrop();
    ASSERT_TRUE(runUntil([&] { return below->get_mapped(); }, 5));
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(below->gobj())));
    PadRig rig(PadState::Normal);
    const XRect at{kScreenW - 415, 100, 400, 600};
    ASSERT_TRUE(rig.settlesAt(at));
    EXPECT_EQ(showsClearCorners(rig.window()), composited);
    // The pad's middle, then its rounded top: a compositor shows the pad's drawing a little later.
    ASSERT_TRUE(runUntil([&] { return screenPixel(at.x + 200, at.y + 300).g > 150; }, 5));
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(rig.window().gobj())));
    runUntil([&] { return screenPixel(at.x + 200, at.y + 1).g > 150 && screenPixel(at.x + 1, at.y + 1).r == 255; }, 5);
    TempDir tmp;
    saveScreenshot(tmp.file("pad.png"));
    const auto corner = screenPixel(at.x + 1, at.y + 1);
    const auto edge = screenPixel(at.x + 200, at.y + 1);
    const auto inside = screenPixel(at.x + 200, at.y + 300);
    // The corner outside the arc shows what lies behind; the top edge and the middle are the pad.
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
    EXPECT_GT(edge.g, 150);
    EXPECT_GT(inside.g, 150);
    if (composited)
        EXPECT_GT(int(inside.r) - int(inside.g), 20) << "the backdrop should show through";
    else
        EXPECT_NEAR(int(inside.r), int(inside.g), 3);
}

TEST(PadWindow, RoundedBackgroundIsShapedWithoutACompositor) { checkRoundedBackground(false); }

TEST(PadWindow, RoundedBackgroundIsTranslucentWithACompositor) {
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not start compositing";
    checkRoundedBackground(true);
}

// The pad is made once and kept realized while it is out. Without a compositor it has no alpha channel, which the
// window manager would frame in black. A compositor that starts while the pad is out gives it clear corners and an
// alpha channel on a window made anew before it slides in, whose slides still keep their drawing; one that stops
// while the pad is in cuts it round at once, and the alpha channel goes before the next slide-in. On the right the
// pad's cut stays the same through its slides; on the left its drawing keeps another corner than a new window's.
struct CompositorCase {
    const char* name;
    int position;
    XRect at;
    int slideInGravity;
};
void PrintTo(const CompositorCase& c, std::ostream* os) { *os << c.name; }
class PadCompositing : public testing::TestWithParam<CompositorCase> {};

TEST_P(PadCompositing, AKeptPadFollowsACompositorThatStartsAndStops) {
    const auto& c = GetParam();
    auto below = backdrop();
    ASSERT_TRUE(runUntil([&] { return below->get_mapped(); }, 5));
    PadRig rig(PadState::Normal, c.position);
    const XRect at = c.at;
    auto xid = [&] { return GDK_WINDOW_XID(rig.window().get_window()->gobj()); };
    auto corner = [&] { return screenPixel(at.x + 1, at.y + 1); };
    auto middle = [&] { return screenPixel(at.x + 200, at.y + 300); };
    auto slideOut = [&] {
        rig.store.setMainState(PadState::Minimized);
        rig.controller->slide(true, {});
        return runUntil([&] { return rig.settled() && !rig.window().get_mapped(); }, 5);
    };
    // The corner the window's drawing keeps while it widens, read once it first shows part of the pad.
    int gravity = -1;
    auto slideIn = [&] {
        gravity = -1;
        rig.slideIn(true);
        return runUntil(
                   [&] {
                       if (gravity < 0 && rig.window().get_mapped() && xGeometry(rig.window()).width < at.width) {
                           XWindowAttributes attributes{};
                           if (XGetWindowAttributes(GDK_WINDOW_XDISPLAY(rig.window().get_window()->gobj()), xid(),
                                                    &attributes))
                               gravity = attributes.bit_gravity;
                       }
                       return rig.settled();
                   },
                   5) &&
               rig.settlesAt(at);
    };

    ASSERT_TRUE(rig.settlesAt(at));
    EXPECT_EQ(depthOf(xid()), screenDepth()) << "no alpha channel without a compositor";
    EXPECT_TRUE(runUntil([&] { return !shapeHolds(xid(), 1, 1) && red(corner()); }, 10));

    ASSERT_TRUE(slideOut());
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not start compositing";
    EXPECT_TRUE(rig.window().get_realized()) << "kept realized, so the slide pays only for the map";
    ASSERT_TRUE(slideIn());
    EXPECT_EQ(gravity, c.slideInGravity) << "the new window keeps its drawing as it widens";
    EXPECT_EQ(depthOf(xid()), 32);
    EXPECT_TRUE(shapeHolds(xid(), 1, 1)) << "nothing is cut";
    EXPECT_TRUE(runUntil([&] { return red(corner()) && int(middle().r) - int(middle().g) > 20; }, 10))
        << "the corner is clear and the fill lets the backdrop through";

    ASSERT_TRUE(compositor.stop());
    EXPECT_TRUE(runUntil([&] { return !shapeHolds(xid(), 1, 1); }, 10)) << "the cut is back while the pad is in";
    EXPECT_TRUE(runUntil([&] { return red(corner()); }, 10));

    ASSERT_TRUE(slideOut());
    ASSERT_TRUE(slideIn());
    EXPECT_EQ(gravity, c.slideInGravity);
    EXPECT_EQ(depthOf(xid()), screenDepth()) << "the alpha channel went with the compositor";
    EXPECT_FALSE(shapeHolds(xid(), 1, 1));
    EXPECT_TRUE(runUntil([&] { return red(corner()) && std::abs(int(middle().r) - int(middle().g)) <= 3; }, 10))
        << "cut round and opaque";
}

INSTANTIATE_TEST_SUITE_P(Sides, PadCompositing,
                         testing::Values(CompositorCase{"right", 6, {kScreenW - 415, 100, 400, 600}, NorthWestGravity},
                                         CompositorCase{"left", 5, {15, 100, 400, 600}, NorthEastGravity}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
