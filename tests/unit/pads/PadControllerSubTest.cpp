// The sub pad controller's frames, chrome and context menu against a recording surface, store, host and
// content; the frame rules as tables in pad coordinates.
#include "pads/PadControllerSub.hpp"
#include "PadFakes.hpp"
#include "pads/PadChromeLayout.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// A 1920 × 1080 monitor with a 24-point top panel.
PadScreen wideScreen() { return {Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1056}, 7}; }

// Tests act through the callbacks the controller hangs on the fake chrome and read the result from
// the surface, the store and the shared log. The factory gets no log here, so the expected logs
// list surface and host steps and leave page loads out.
class PadControllerSubTest : public testing::Test {
  protected:
    std::vector<std::string> log;
    FakeStore store;
    FakeHost host;
    FakeScreens screens;
    FakeContentFactory factory;
    // Not owned: it points into the surface that the latest make() handed to its controller, so it
    // must not be used once that controller is destroyed.
    FakeSurface* surface = nullptr;

    void SetUp() override {
        host.log = &log;
        host.setMainScreen(wideScreen());
        screens.list = {wideScreen()};
        store.recipes["chat.example"] = PadRecipeView{};
        store.workspaces["ws"] = WorkspacePrefsView{};
        // The record carries no padFrame, so setup has to work out a first frame. A test that
        // needs a stored frame assigns it before calling make().
        store.pads["s1"] = PadInfoView{.padID = "s1",
                                       .domainID = "chat.example",
                                       .workspaceID = "ws",
                                       .padURL = "https://chat.example/thread",
                                       .zoom = 1.0,
                                       .alpha = 0.8};
    }

    // Clears the log after setup, so expected logs start with what the test itself does. Whatever
    // setup reads, such as screens and the stored record, must be in place before this call. An id
    // without a record is accepted too.
    std::shared_ptr<PadControllerSub> make(const std::string& id = "s1") {
        auto s = std::make_unique<FakeSurface>();
        s->log = &log;
        surface = s.get();
        auto c = std::make_shared<PadControllerSub>(host.services(store, screens, factory), std::move(s));
        c->setup(id, nullptr);
        log.clear();
        return c;
    }
    FakeContent* content(PadController& c) { return static_cast<FakeContent*>(c.content()); }
    // Reads the store rather than the surface, because the two may differ: a corrected frame can
    // be shown without being saved. An id without a record makes at() throw.
    Rect stored(const std::string& id = "s1") { return store.pads.at(id).padFrame; }
};

// The size comes from the full screen and the vertical centring from the area below the panel. At
// width 1920 the factor is 0.7, giving 1344 × 756; x is (1920 − 1344) / 2 = 288 and y is (1056 −
// 756) / 2 = 150, not the 162 that the full height would give.
TEST_F(PadControllerSubTest, AFirstSubPadTakesItsShareOfTheScreenCentredBelowThePanel) {
    auto c = make();
    EXPECT_EQ(stored(), (Rect{288, 150, 1344, 756}));
    EXPECT_EQ(surface->frame(), (Rect{288, 150, 1344, 756}));
}

// A page opened without a title names itself later: the bar takes the name at once, not at some later layout,
// and follows the page to every title it takes after.
TEST_F(PadControllerSubTest, TheTitleBarTakesThePagesTitleAsSoonAsThePageNamesItselfAndFollowsIt) {
    auto c = make();
    auto& chrome = static_cast<FakeChrome&>(surface->chrome());
    ASSERT_EQ(chrome.shownTitle, "");
    // Setup has hung this callback on the content; calling it by hand plays the page announcing a
    // new title.
    ASSERT_TRUE(content(*c)->titleWatch);
    content(*c)->title = "Thread";
    content(*c)->titleWatch();
    EXPECT_EQ(chrome.shownTitle, "Thread");
    content(*c)->title = "Another";
    content(*c)->titleWatch();
    EXPECT_EQ(chrome.shownTitle, "Another") << "the page navigated or renamed itself";
    content(*c)->title = std::nullopt;
    content(*c)->titleWatch();
    c->layoutPad(false);
    EXPECT_EQ(chrome.shownTitle, "Another") << "a page between two titles leaves the last one";
}

// Both sources of a screen have to be empty to reach this fallback. The stored frame stays empty,
// so a later setup with a screen present can still work out a proper first frame.
TEST_F(PadControllerSubTest, WithoutAnyScreenItSitsAtAFixedFrameThatIsNotStored) {
    host.setMainScreen(std::nullopt);
    screens.underMouse.reset();
    auto c = make();
    EXPECT_EQ(surface->frame(), (Rect{100, 100, 548, 550}));
    EXPECT_EQ(stored(), Rect{});
}

TEST_F(PadControllerSubTest, TheScreenUnderTheMouseServesWhenThereIsNoMainScreen) {
    host.setMainScreen(std::nullopt);
    screens.underMouse = PadScreen{Rect{0, 0, 1280, 800}, Rect{0, 0, 1280, 800}, 3};
    auto c = make();
    // Factor 0.8 at width 1280 gives 1024 × 640, and with no panel both axes centre on the full
    // screen: (1280 − 1024) / 2 = 128 and (800 − 640) / 2 = 80.
    EXPECT_EQ(stored(), (Rect{128, 80, 1024, 640}));
}

struct FactorCase {
    const char* name;
    double width, factor;
};
// The rows fit 1 − width / 6400 with a floor of 0.2: 1920 gives 1 − 0.3 = 0.7, while 6400 would
// give 0 and 7680 a negative size without the floor.
class SubPadSizeFactorTest : public testing::TestWithParam<FactorCase> {};
TEST_P(SubPadSizeFactorTest, ShrinksWithWidthButNeverBelowAFifth) {
    EXPECT_DOUBLE_EQ(subPadSizeFactor(GetParam().width), GetParam().factor);
}
INSTANTIATE_TEST_SUITE_P(Widths, SubPadSizeFactorTest,
                         testing::Values(FactorCase{"w1280", 1280, 0.8}, FactorCase{"w1920", 1920, 0.7},
                                         FactorCase{"w2560", 2560, 0.6}, FactorCase{"w6400", 6400, 0.2},
                                         FactorCase{"w7680", 7680, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
    const char* name;
    bool mainFlagged;
    Rect frame, expected;
};
// Coordinates grow upwards, so a frame's top edge is y plus height. Sideways, a sub pad is moved
// only when it is wholly off the screen, while a main-flagged one must fit entirely; both keep a
// gap of 10.
class ClampSubPadFrameTest : public testing::TestWithParam<ClampCase> {};
TEST_P(ClampSubPadFrameTest, BringsTheFrameBackTowardsTheScreen) {
    EXPECT_EQ(clampSubPadFrame(GetParam().mainFlagged, Rect{0, 0, 1920, 1080}, GetParam().frame), GetParam().expected);
}
// Wholly right: 1920 − 600 / 2 − 10 = 1610. Wholly left: −600 / 2 + 10 = −290. Above the top: 100
// stays for x and y becomes 1080 − 400 − 10 = 670. Main-flagged: 1920 − 600 − 10 = 1310, although
// the same frame is left alone for a sub pad.
INSTANTIATE_TEST_SUITE_P(
    Frames, ClampSubPadFrameTest,
    testing::Values(ClampCase{"whollyRightComesBackHalfVisible", false, {2000, 100, 600, 400}, {1610, 100, 600, 400}},
                    ClampCase{"whollyLeftComesBackHalfVisible", false, {-900, 100, 600, 400}, {-290, 100, 600, 400}},
                    ClampCase{"partlyOffStaysWhereItIs", false, {1700, 100, 600, 400}, {1700, 100, 600, 400}},
                    ClampCase{"aboveTheTopComesTenBelowIt", false, {100, 900, 600, 400}, {100, 670, 600, 400}},
                    ClampCase{"belowTheBottomComesTenAboveIt", false, {100, -50, 600, 400}, {100, 10, 600, 400}},
                    ClampCase{"mainFlaggedStaysWhollyInside", true, {1700, 100, 600, 400}, {1310, 100, 600, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

// The correction is for display only: x becomes 1920 − 800 / 2 − 10 = 1510 on the surface, while
// the record keeps 2500, so the user's own position is not overwritten by a screen that happens to
// be smaller.
TEST_F(PadControllerSubTest, AStoredFrameOffTheScreenComesBackButIsNotStoredAgain) {
    store.pads["s1"].padFrame = {2500, 300, 800, 600};
    auto c = make();
    EXPECT_EQ(surface->frame(), (Rect{1510, 300, 800, 600}));
    EXPECT_EQ(stored(), (Rect{2500, 300, 800, 600}));
}

TEST_F(PadControllerSubTest, ApplyFrameSetsTheSubPadLooksAndShowsItOpaque) {
    store.pads["s1"].zoom = 1.5;
    auto c = make();
    // Dimmed by hand first, so the later check for 1 proves that applyFrame itself restores the
    // opacity.
    surface->setAlpha(0.4);
    c->applyFrame(false);
    EXPECT_EQ(surface->padViewInset, kSubPadTitleBarHeight);
    // The minimum grows with the zoom: at 1.5 it is 822 × 600.
    EXPECT_EQ(surface->minimum, (Size{548 * 1.5, 400 * 1.5}));
    EXPECT_EQ(surface->cornerRadius, 13);
    EXPECT_TRUE(surface->resizable);
    EXPECT_TRUE(surface->fakeChrome.dragEnabled);
    EXPECT_TRUE(surface->fakeChrome.badgeHidden);
    EXPECT_EQ(surface->alpha(), 1);
    EXPECT_FALSE(c->animating);
}

// The record's flag decides, not the controller's class: the same sub controller drops its title
// bar and clamps by the stricter main rule. That rule gives x = 1920 − 600 − 10 = 1310, where a
// sub pad would stay at 1700.
TEST_F(PadControllerSubTest, AMainFlaggedRecordGetsNoTitleBarTheMainMinimumAndNoDragStrip) {
    store.pads["s1"].isMainPad = true;
    store.pads["s1"].padFrame = {1700, 100, 600, 400};
    auto c = make();
    EXPECT_EQ(c->titleBarHeight(), 0);
    EXPECT_EQ(surface->padViewInset, 0);
    EXPECT_EQ(surface->minimum, (Size{400, 300}));
    EXPECT_FALSE(surface->fakeChrome.dragEnabled);
    EXPECT_EQ(surface->frame().x, 1310);
    ASSERT_FALSE(surface->fakeChrome.layouts.empty());
    EXPECT_EQ(surface->fakeChrome.layouts.back(), 0);
}

TEST_F(PadControllerSubTest, TheTitleBarIsFullHeightWithoutARecord) {
    auto c = make("gone");
    EXPECT_EQ(c->titleBarHeight(), kSubPadTitleBarHeight);
}

TEST_F(PadControllerSubTest, TheTurnIntoMainButtonAsksTheHostUntilThePadCloses) {
    auto c = make();
    // Switched off by hand, so only the second setup can be what enables it again.
    surface->fakeChrome.turnIntoMainEnabled = false;
    c->setup("s1", nullptr);
    EXPECT_TRUE(surface->fakeChrome.turnIntoMainEnabled);
    ASSERT_TRUE(surface->fakeChrome.onTurnIntoMain);
    surface->fakeChrome.onTurnIntoMain();
    EXPECT_EQ(host.turnedIntoMain, std::vector<std::string>{"s1"});
    // Copied because close() empties the chrome's slot. The copy stands for a click already on its
    // way, which must find the pad closed and leave the host alone.
    auto turn = surface->fakeChrome.onTurnIntoMain;
    c->close();
    EXPECT_FALSE(surface->fakeChrome.onTurnIntoMain);
    turn();
    EXPECT_EQ(host.turnedIntoMain.size(), 1u) << "a closed pad is no longer turned";
}

TEST_F(PadControllerSubTest, TheChromeButtonsCloseThePadThroughTheHost) {
    auto c = make();
    content(*c)->url = "https://chat.example/thread/9";
    // Opens the address the page is at now, not the stored padURL, and then asks the host to close
    // the pad.
    surface->fakeChrome.onOpenExternal();
    EXPECT_EQ(host.opened, std::vector<std::string>{"https://chat.example/thread/9"});
    ASSERT_EQ(host.closed.size(), 1u);
    EXPECT_EQ(host.closed[0], (std::pair<std::string, bool>{"s1", true}));
    // The fake host only records the request, so the controller is still open and its close button
    // still works, adding a second entry.
    surface->fakeChrome.onClose();
    EXPECT_EQ(host.closed.size(), 2u);
}

TEST_F(PadControllerSubTest, CloseUnhooksTheChrome) {
    auto c = make();
    c->close();
    EXPECT_FALSE(surface->fakeChrome.onClose);
    EXPECT_FALSE(surface->fakeChrome.onContextMenu);
    EXPECT_FALSE(surface->fakeChrome.onDragEnded);
}

TEST_F(PadControllerSubTest, TheContextMenuArmsTheClickMonitorAndBindsThisPad) {
    auto c = make();
    surface->fakeChrome.onContextMenu();
    // The order matters: the click monitor is armed before the menu is requested.
    ASSERT_EQ(log, (std::vector<std::string>{"armClickOutside", "padMenu"}));
    ASSERT_EQ(host.padMenus.size(), 1u);
    const PadMenuBinding& menu = host.padMenus[0];
    // No history: back and forward cannot be chosen, reload can.
    EXPECT_FALSE(menu.canGoBack);
    EXPECT_FALSE(menu.canGoForward);
    ASSERT_TRUE(menu.reload);
    EXPECT_DOUBLE_EQ(menu.alpha, 0.8);

    // The menu's choice goes to both the store and the surface, which is why the next layout can
    // reset one and leave the other.
    menu.setAlpha(0.5);
    EXPECT_EQ(store.alphaWrites, std::vector<double>{0.5});
    EXPECT_EQ(surface->alpha(), 0.5);
    // Every layout shows the pad opaque again; the stored value stays.
    c->layoutPad(false);
    EXPECT_EQ(surface->alpha(), 1);
    EXPECT_DOUBLE_EQ(store.pads["s1"].alpha, 0.5);

    menu.close();
    EXPECT_EQ(host.closed, (std::vector<std::pair<std::string, bool>>{{"s1", true}}));
}

TEST_F(PadControllerSubTest, AMenuLeftOpenPastThePadsCloseDoesNothing) {
    auto c = make();
    surface->fakeChrome.onContextMenu();
    // Copied so that it outlives the controller, as an open menu would. After c.reset() the
    // callbacks must not reach the freed controller, so they need a way to notice that it is gone.
    // The surface pointer is not used past this point either.
    const PadMenuBinding menu = host.padMenus.at(0);
    c->close();
    c.reset();
    menu.setAlpha(0.4);
    menu.reload();
    menu.close();
    EXPECT_TRUE(store.alphaWrites.empty());
    EXPECT_TRUE(host.closed.empty());
}

TEST_F(PadControllerSubTest, ADragEndStoresTheFrameButNotWhileAFrameIsBeingApplied) {
    auto c = make();
    surface->setFrame({400, 300, 700, 500});
    surface->fakeChrome.onDragStarted();
    // Set when the drag starts and cleared when it ends, so a value here means a drag is under
    // way.
    ASSERT_TRUE(c->moveFrom);
    surface->fakeChrome.onDragEnded();
    EXPECT_EQ(stored(), (Rect{400, 300, 700, 500}));
    EXPECT_FALSE(c->moveFrom);

    // While the controller applies a frame itself, the end of a resize must not save it: a frame
    // caught halfway would replace the user's own. The record therefore keeps 400, 300 and not 10,
    // 10.
    c->animating = true;
    surface->setFrame({10, 10, 700, 500});
    c->liveResizeEnded();
    EXPECT_EQ(stored(), (Rect{400, 300, 700, 500}));
}

TEST_F(PadControllerSubTest, MovingToTheActiveDesktopNeverActivatesTheProgram) {
    auto c = make();
    c->shown = true;
    store.global.mainState = PadState::Normal;
    c->moveToActiveSpace();
    // The window is taken out before it changes desktop and brought to the front after. No
    // "activate" follows, unlike with the base controller.
    EXPECT_EQ(log, (std::vector<std::string>{"orderOut", "moveToCurrentDesktop", "orderFront"}));
}

// A sub pad comes back only with the main pad: on another desktop no click outside would hide it.
TEST_F(PadControllerSubTest, MovingToTheActiveDesktopWhileThePadsAreOutLeavesItOut) {
    auto c = make();
    c->shown = true;
    store.global.mainState = PadState::Minimized;
    c->moveToActiveSpace();
    EXPECT_EQ(log, (std::vector<std::string>{"orderOut", "moveToCurrentDesktop"}));
}

struct ChromeLayoutCase {
    const char* name;
    double h;
    PadChromeFrames expected;
};
// The rows fit these rules: each button is h + 3 wide and placed side by side, so 28 gives 31 at x
// 0, 31 and 62. The badge is 6 × 6 with x = 700 − 6 − h / 2 and y = (h − 6) / 2, giving 680 and
// 11.
class PadChromeLayoutTest : public testing::TestWithParam<ChromeLayoutCase> {};
TEST_P(PadChromeLayoutTest, PlacesEachViewOnce) {
    const auto f = padChromeLayout(GetParam().h, 700, 0);
    const auto& e = GetParam().expected;
    EXPECT_EQ(f.titleBar, e.titleBar);
    EXPECT_EQ(f.dragStrip, e.dragStrip);
    EXPECT_EQ(f.close, e.close);
    EXPECT_EQ(f.openExternal, e.openExternal);
    EXPECT_EQ(f.turnIntoMain, e.turnIntoMain);
    EXPECT_EQ(f.badge, e.badge);
}
// At height 0 the frames do not vanish: the buttons keep a width of 3 and the badge's y drops to
// −3, so a collapsed bar is still laid out by the same sums.
INSTANTIATE_TEST_SUITE_P(
    Heights, PadChromeLayoutTest,
    testing::Values(
        ChromeLayoutCase{
            "titleBar28",
            28,
            {{0, 0, 700, 28}, {0, 0, 700, 28}, {0, 0, 31, 28}, {31, 0, 31, 28}, {62, 0, 31, 28}, {680, 11, 6, 6}}},
        ChromeLayoutCase{"collapsed",
                         0,
                         {{0, 0, 700, 0}, {0, 0, 700, 0}, {0, 0, 3, 0}, {3, 0, 3, 0}, {6, 0, 3, 0}, {694, -3, 6, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
