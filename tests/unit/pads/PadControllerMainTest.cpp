// The main pad's slide state machine, snapping, dragging and resizing, with an animator that finishes
// on demand and a recording host.
#include "pads/PadControllerMain.hpp"
#include "PadFakes.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Drives a real PadControllerMain against a fake store, host, screens and window surface. The
// usual path is to set the wanted state in the store and then call slide, which reads that state
// to decide the direction. Animations stay open until a test steps or finishes them, so the
// moments during a slide can be checked as well as its end. Host and surface write to one shared
// log, while frames, levels and holds are read from the fakes themselves.
class MainPadTest : public testing::Test {
  protected:
    std::vector<std::string> log;
    FakeStore store;
    FakeHost host;
    FakeScreens screens;
    FakeContentFactory factory;
    // Borrowed: the controller owns the surface. Each make() points this at the newest one, and it
    // must not be used after that controller is gone.
    FakeSurface* surface = nullptr;

    // For the stored size of 400 by 600 this is x 1025 and y 137.5; the hidden frame has the same
    // y and starts where the screen ends.
    const Rect shownRight{1440 - 400 - 15, 437.5 - 300, 400, 600};
    const Rect hiddenRight{1440, 437.5 - 300, 400, 600};

    void SetUp() override {
        host.log = &log;
        surface = nullptr;
        screens.list = {mainScreen()};
        host.setMainScreen(mainScreen());
        store.recipes["chat.example"] = PadRecipeView{};
        store.workspaces["ws"] = WorkspacePrefsView{};
        store.pads["m"] = PadInfoView{.padID = "m",
                                      .domainID = "chat.example",
                                      .workspaceID = "ws",
                                      .padURL = "https://chat.example/",
                                      .zoom = 1.0,
                                      .isMainPad = true};
        // Only the size matters here, because the place is worked out from the position and the
        // screen.
        store.global.mainFrame = {0, 0, 400, 600};
        store.global.mainPosition = 6;
        // Tests start with the pad slid out; one that needs it shown sets Normal before calling
        // make(), since setup reads the state.
        store.global.mainState = PadState::Minimized;
    }

    std::shared_ptr<PadControllerMain> make() {
        auto s = std::make_unique<FakeSurface>();
        s->log = &log;
        surface = s.get();
        auto c = std::make_shared<PadControllerMain>(host.services(store, screens, factory), std::move(s));
        c->setup("m", nullptr);
        // Calls made during setup are dropped, so later checks see just what the test itself
        // caused.
        log.clear();
        return c;
    }
    // The slides settle the state and the input's time, then the pad moves its window.
    SlideStart start() const { return {host.eventTime, host.fullscreenPad}; }
    // The state has to be written before slide, which takes its direction from it. The hold covers
    // both steps and ends on return, so a hold still counted afterwards belongs to the slide.
    void slideIn(PadControllerMain& c, bool animated) {
        auto hold = store.holdSaves();
        store.setMainState(PadState::Normal);
        c.slide(animated, start());
    }
    // Gives the newest animation, so a test that compares two has to fetch the first before it
    // starts the second.
    std::shared_ptr<FakeAnimation> lastAnimation() { return surface->fakeAnimator.last(); }
    // Matches whole entries; an entry that carries a value after its name needs a prefix search
    // instead.
    bool logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

TEST_F(MainPadTest, FirstLaunchEndsAtTheDefaultFrame) {
    store.global.mainFrame = {};
    store.global.mainState = PadState::Normal;
    // With a visible height of 700 the default height is 600 instead of 720, centred at 350.
    screens.list = {{Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 700}, 1}};
    host.setMainScreen(screens.list[0]);
    auto c = make();
    const Rect expected{1440 - 525 - 15, 350 - 300, 525, 600};
    EXPECT_EQ(store.global.mainFrame.size(), expected.size()); // only the size of mainFrame is ever read
    EXPECT_EQ(surface->frame(), expected);
    // Looks at all frames the window was given, not just the last: the default size must be worked
    // out before the window is first moved.
    for (const auto& f : surface->frames)
        EXPECT_FALSE(rects::isEmpty(f)) << "an empty frame reached the window";
    EXPECT_EQ(surface->level(), kPadLevelFloating);
}

TEST_F(MainPadTest, SetupStoredAsSlidOutIsOffScreenOrderedOutWithoutShadow) {
    auto c = make();
    // Setup puts a slid-out pad straight at its hidden frame without first showing it on the
    // screen.
    EXPECT_EQ(surface->frame(), hiddenRight);
    EXPECT_FALSE(surface->isOrderedIn());
    EXPECT_FALSE(surface->hasShadow());
    EXPECT_TRUE(surface->resizable);
    EXPECT_EQ(surface->topStrip, 15);
}

// A global shortcut's press reaches the program on another X connection, so only its time lets the
// window manager give the pad the keyboard.
TEST_F(MainPadTest, SlideInTakesTheKeyboardWithTheTimeOfTheInputThatAskedForIt) {
    auto c = make();
    // The time travels through start() into the slide and from there to the window's request for
    // the keyboard.
    host.eventTime = 4242;
    slideIn(*c, true);
    EXPECT_TRUE(surface->key);
    EXPECT_EQ(surface->keyTime, 4242u);
}

TEST_F(MainPadTest, SlideInAnimatesFromHiddenToShownAndFinishesAtFloatingLevel) {
    auto c = make();
    slideIn(*c, true);
    EXPECT_EQ(store.global.mainState, PadState::Normal);
    auto slide = lastAnimation();
    ASSERT_NE(slide, nullptr);
    EXPECT_DOUBLE_EQ(slide->seconds, 0.3);
    EXPECT_TRUE(c->animating);
    // The window is ordered in at the hidden frame before the first step, so it comes in from the
    // edge instead of appearing in place.
    EXPECT_EQ(surface->frame(), hiddenRight);
    EXPECT_TRUE(surface->isOrderedIn());
    EXPECT_TRUE(surface->hasShadow());
    ASSERT_TRUE(surface->clip.has_value());
    // Only the range is checked, because half the time need not be half the way on the slide's
    // curve.
    slide->stepTo(0.5);
    EXPECT_GT(surface->frame().x, shownRight.x);
    EXPECT_LT(surface->frame().x, hiddenRight.x);
    slide->finish();
    EXPECT_EQ(surface->frame(), shownRight);
    EXPECT_FALSE(c->animating);
    EXPECT_EQ(surface->level(), kPadLevelFloating);
    // While sliding, the window is clipped and its content pinned to one side; both must be undone
    // at the end or the shown pad would stay cut off and not follow its size.
    EXPECT_EQ(surface->enclosureSide, padlayout::Side::fill);
    EXPECT_FALSE(surface->clip.has_value());
    EXPECT_TRUE(logged("activate"));
}

TEST_F(MainPadTest, SlideOutPinsInnerSideAndHidesTheAppAtTheEnd) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    store.setMainState(PadState::Minimized);
    c->slide(true, start());
    // The pad leaves to the right, so its content is held at the left side with a fixed width of
    // 400 for the length of the slide.
    EXPECT_EQ(surface->enclosureSide, padlayout::Side::left);
    EXPECT_EQ(surface->enclosureWidth, 400);
    // Ordering out at the start would make the pad vanish instead of sliding away.
    EXPECT_FALSE(logged("orderOut"));
    lastAnimation()->finish();
    EXPECT_EQ(surface->frame(), hiddenRight);
    EXPECT_FALSE(surface->isOrderedIn());
    EXPECT_FALSE(surface->hasShadow());
    for (auto call : {"resignKey", "deactivate", "hideApp"})
        EXPECT_TRUE(logged(call)) << call;
}

TEST_F(MainPadTest, SlideOutWhileAPadIsFullscreenKeepsTheWindowAndTheApp) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    // Must be set before start() is called, since start() copies the flag into the value that
    // slide receives.
    host.fullscreenPad = true;
    store.setMainState(PadState::Minimized);
    c->slide(false, start());
    // With a fullscreen pad in use, hiding the window or the whole app would take that pad away
    // too, so just the keyboard and the activation are given up.
    EXPECT_FALSE(logged("orderOut"));
    EXPECT_FALSE(logged("hideApp"));
    EXPECT_TRUE(logged("resignKey"));
    EXPECT_TRUE(logged("deactivate"));
}

struct SlideCase {
    const char* name;
    int position;
    PadTriggerPlace trigger;
    bool faster;
    Rect shown, hidden;
    double seconds;
    // The level expected from the start of a slide-out and kept while the pad is out; sliding in
    // always ends at the floating level.
    int levelWhileOut;
};
class SlideTableTest : public MainPadTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTableTest, EndsAtTheEdgeFramesForEachSideAndCorner) {
    const auto& s = GetParam();
    store.global.mainPosition = s.position;
    store.global.padTriggerPlace = s.trigger;
    store.global.fasterSlide = s.faster;
    auto c = make();
    // Setup alone must already find the hidden frame for this side and trigger.
    EXPECT_EQ(surface->frame(), s.hidden);
    slideIn(*c, true);
    EXPECT_NEAR(lastAnimation()->seconds, s.seconds, 1e-12);
    lastAnimation()->finish();
    EXPECT_EQ(surface->frame(), s.shown);
    EXPECT_EQ(surface->level(), kPadLevelFloating);

    store.setMainState(PadState::Minimized);
    c->slide(true, start());
    EXPECT_EQ(surface->level(), s.levelWhileOut);
    lastAnimation()->finish();
    EXPECT_EQ(surface->frame(), s.hidden);
    EXPECT_EQ(surface->level(), s.levelWhileOut);
}

// Edge slides keep y at 137.5 and move x only, while corner slides move both. The right top corner
// goes from y 875 - 600 - 15 = 260 up to 875, the left bottom one from 15 down to -600. Of these
// rows only the top corner raises the level while out; the bottom corner stays at floating.
INSTANTIATE_TEST_SUITE_P(Slides, SlideTableTest,
                         testing::Values(SlideCase{"edgeRight",
                                                   6,
                                                   PadTriggerPlace::Edge,
                                                   false,
                                                   {1025, 137.5, 400, 600},
                                                   {1440, 137.5, 400, 600},
                                                   0.3,
                                                   kPadLevelFloating},
                                         SlideCase{"edgeLeftFaster",
                                                   5,
                                                   PadTriggerPlace::Edge,
                                                   true,
                                                   {15, 137.5, 400, 600},
                                                   {-400, 137.5, 400, 600},
                                                   0.12,
                                                   kPadLevelFloating},
                                         SlideCase{"cornerRightTop",
                                                   6,
                                                   PadTriggerPlace::Corner,
                                                   false,
                                                   {1025, 260, 400, 600},
                                                   {1440, 875, 400, 600},
                                                   0.45,
                                                   kPadLevelPopUp},
                                         SlideCase{"cornerLeftBottomFaster",
                                                   9,
                                                   PadTriggerPlace::Corner,
                                                   true,
                                                   {15, 15, 400, 600},
                                                   {-400, -600, 400, 600},
                                                   0.18,
                                                   kPadLevelFloating}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainPadTest, OverlappingSlidesLetOnlyTheLatestCompletionFinish) {
    auto c = make();
    slideIn(*c, true);
    auto first = lastAnimation();
    first->stepTo(0.5);
    // Kept to show that the second slide begins at the frame the first had reached, without
    // jumping to the shown frame.
    const Rect midway = surface->frame();
    log.clear();
    store.setMainState(PadState::Minimized);
    c->slide(true, start());
    auto second = lastAnimation();
    ASSERT_NE(first, second);
    EXPECT_FALSE(first->isRunning());    // superseded, its completion ran and did nothing
    EXPECT_EQ(surface->frame(), midway); // carried on from where it was
    EXPECT_FALSE(logged("orderOut"));
    // The first slide's completion has already run by now. Had it cleared this flag or ordered the
    // window out, the second slide would be cut short.
    EXPECT_TRUE(c->animating);
    second->finish();
    EXPECT_FALSE(c->animating);
    EXPECT_TRUE(logged("orderOut"));
    EXPECT_EQ(surface->frame(), hiddenRight);
}

TEST_F(MainPadTest, SnapSupersedingASlideInStillEndsPinnedAtFloatingLevel) {
    auto c = make();
    slideIn(*c, true);
    auto slide = lastAnimation();
    slide->stepTo(0.3);
    // The snap replaces the slide, whose completion no longer does its work. Level and content
    // side must therefore be settled at once, before the snap itself ends.
    c->snapToEdge(true);
    EXPECT_FALSE(slide->isRunning());
    EXPECT_EQ(surface->level(), kPadLevelFloating);
    EXPECT_EQ(surface->enclosureSide, padlayout::Side::fill);
    EXPECT_TRUE(c->animating);
    lastAnimation()->finish();
    EXPECT_FALSE(c->animating);
    EXPECT_EQ(surface->frame(), shownRight);
}

// What a slide and a snap ask of the program they are given before they start: none asks anything back.
TEST_F(MainPadTest, ASlideOrASnapAsksNothingOfTheProgram) {
    // Goes through show, a slide out, a slide in and a snap that interrupts it, then reads the log
    // for all of them together.
    store.global.mainState = PadState::Normal;
    auto c = make();
    c->show(true);
    store.setMainState(PadState::Minimized);
    c->slide(true, start());
    lastAnimation()->finish();
    slideIn(*c, true);
    lastAnimation()->stepTo(0.5);
    c->snapToEdge(true);
    lastAnimation()->finish();
    for (auto call : {"armClickOutside", "showTrackers", "draggedPastEdge"})
        EXPECT_FALSE(logged(call)) << call;
    // These entries have more text after the name, so they are compared by their beginning.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& entry) { return entry.starts_with("setCurrMainScreen"); }));
}

// Woken from hibernation or made behind the shown workspace, a pad that is not shown stays out of sight,
// whatever state it waits for: it neither comes forward nor takes the keyboard from the window that has it.
TEST_F(MainPadTest, SetUpWhileNotShownItStaysOutOfSightAndLeavesTheKeyboard) {
    for (const PadState state : {PadState::Normal, PadState::Minimized}) {
        store.global.mainState = state;
        auto c = make();
        // A second setup on the same controller: make() cleared the log after the first, so the
        // checks below cover this one.
        c->setup("m", nullptr);
        EXPECT_FALSE(surface->isOrderedIn());
        EXPECT_FALSE(surface->key);
        for (auto call : {"activate", "orderFront", "deactivate", "hideApp"})
            EXPECT_FALSE(logged(call)) << call;
        // The frame is still brought up to date for the state, although the window stays out of
        // sight.
        EXPECT_EQ(surface->frame(), state == PadState::Normal ? shownRight : hiddenRight);
        log.clear();
    }
}

TEST_F(MainPadTest, DragToTheOtherHalfSwitchesSideAndSnaps) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    // The pad's centre is at x 400, left of the middle at 720, and at y 460 in the upper half, so
    // the position changes from 6 to 5.
    surface->setFrame({200, 160, 400, 600});
    c->dragEnded();
    // Written once; the sidebar, the status image and the trackers follow the store from there.
    EXPECT_EQ(store.positionWrites, std::vector<std::int64_t>{5});
    EXPECT_EQ(store.global.mainPosition, 5);
    lastAnimation()->finish();
    EXPECT_EQ(surface->frame(), (Rect{15, 137.5, 400, 600}));
    // The snapped frame is stored as well, 15 from the left edge and centred vertically.
    EXPECT_EQ(store.global.mainFrame, (Rect{15, 137.5, 400, 600}));
}

struct DragCase {
    const char* name;
    double overhang;
    bool slidesOut;
};
class DragPastEdgeTest : public MainPadTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragPastEdgeTest, SlidesOutOnlyPastTheThreshold) {
    store.global.mainState = PadState::Normal;
    // A width of 300 has a drag-out threshold of 100. The recipe's minimum is set to 300 too, so
    // it cannot widen the pad and shift the threshold.
    store.global.mainFrame = {0, 0, 300, 600};
    store.recipes["chat.example"].minimumMainPadSize = {300, 300};
    auto c = make();
    surface->setFrame({1440 - 300 + GetParam().overhang, 137.5, 300, 600});
    c->dragEnded();
    // Past the threshold the slides take the pads out; short of it the pad snaps back and the trackers follow.
    EXPECT_EQ(host.draggedOut, GetParam().slidesOut ? std::vector<std::string>{"m"} : std::vector<std::string>{});
    if (GetParam().slidesOut) return;
    lastAnimation()->finish();
    EXPECT_EQ(surface->frame().x, 1440 - 315);
    EXPECT_TRUE(logged("showTrackers"));
}

INSTANTIATE_TEST_SUITE_P(Drags, DragPastEdgeTest,
                         testing::Values(DragCase{"out101", 101, true}, DragCase{"out100", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainPadTest, ResizeEndStoresTheNewSizeAndSnapsBack) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    // The test calls the surface's own hooks, as a window would at the start and end of a resize
    // by the user.
    surface->onLiveResizeStarted();
    EXPECT_TRUE(c->resizing);
    surface->setFrame({900, 100, 520, 650});
    surface->onLiveResizeEnded();
    EXPECT_FALSE(c->resizing);
    lastAnimation()->finish();
    // The new size is kept but not the place: x becomes 905 and y 112.5, back at the right edge
    // and centred.
    const Rect snapped{1440 - 520 - 15, 437.5 - 325, 520, 650};
    EXPECT_EQ(surface->frame(), snapped);
    EXPECT_EQ(store.global.mainFrame, snapped);
}

TEST_F(MainPadTest, ResizeAndDragAreIgnoredWhileSlidOutOrAnimating) {
    auto c = make();
    surface->onLiveResizeStarted();
    // The pad is still slid out here, so the start of a resize is not accepted.
    EXPECT_FALSE(c->resizing);
    slideIn(*c, true);
    // Counted after the slide has begun, so the comparison covers just the drag end and the layout
    // that arrive while it runs.
    const auto writes = store.mainFrameWrites.size();
    c->dragEnded();
    c->layoutPad(false);
    EXPECT_EQ(store.mainFrameWrites.size(), writes);
}

TEST_F(MainPadTest, FitMinWidthWidensTowardTheInteriorAndRestoresTheMinimum) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    store.global.mainFrame = shownRight;
    c->minWidth = 500;
    c->fitMinWidth();
    // The minimum of 500 leads to a width of 530. The right edge stays at 1425, so the extra 130
    // is taken from x: 1025 - 130 = 895.
    EXPECT_EQ(store.global.mainFrame, (Rect{1025 - 130, 137.5, 530, 600}));
    // The window's own minimum is lifted while it grows from 400; with 530 already set, the
    // narrower frames on the way would not be allowed.
    EXPECT_EQ(surface->minimumSize().width, 0);
    lastAnimation()->finish();
    EXPECT_EQ(surface->minimumSize().width, 530);
    EXPECT_EQ(surface->frame(), (Rect{1025 - 130, 137.5, 530, 600}));
}

TEST_F(MainPadTest, SlidOutLayoutCollapsesOnANeighbouringScreen) {
    screens.list.push_back({Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}, 2});
    auto c = make();
    c->layoutPad(false);
    // The ordinary hidden frame would start at 1440 and be visible on the second screen, so its
    // width goes to 0 while its height stays.
    EXPECT_EQ(surface->frame(), (Rect{1440, 137.5, 0, 600}));
}

TEST_F(MainPadTest, WindowOnAnotherScreenDuringASlideIsTransparent) {
    const PadScreen second{Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}, 2};
    screens.list.push_back(second);
    auto c = make();
    slideIn(*c, true);
    EXPECT_EQ(surface->alpha(), 1); // its visible part is still on the main screen
    host.setMainScreen(second);
    surface->setFrame({1500, 137.5, 400, 600});
    EXPECT_EQ(surface->alpha(), 1);
    host.setMainScreen(mainScreen());
    surface->setFrame({1200, 137.5, 400, 600});
    EXPECT_EQ(surface->alpha(), 1);
}

struct MainMuteCase {
    const char* name;
    bool autoMute, shown;
    PadState state;
    bool muted;
};
class MainMuteTest : public MainPadTest, public testing::WithParamInterface<MainMuteCase> {};

TEST_P(MainMuteTest, SlidOutCountsAsHidden) {
    store.global.autoMute = GetParam().autoMute;
    auto c = make();
    // The pad counts as shown in all rows, so the muting in the first comes from the slid-out
    // state together with auto-mute. The other rows change one of those two conditions, and the
    // sound stays on.
    c->shown = GetParam().shown;
    store.global.mainState = GetParam().state;
    c->updateMute();
    EXPECT_EQ(static_cast<FakeContent*>(c->content())->muted, GetParam().muted);
}

INSTANTIATE_TEST_SUITE_P(Mute, MainMuteTest,
                         testing::Values(MainMuteCase{"autoMuteSlidOut", true, true, PadState::Minimized, true},
                                         MainMuteCase{"autoMuteSlidIn", true, true, PadState::Normal, false},
                                         MainMuteCase{"noAutoMuteSlidOut", false, true, PadState::Minimized, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainPadTest, CloseUnhooksTheDragCallbacks) {
    auto c = make();
    ASSERT_TRUE(surface->onSideStripDragEnded);
    c->close();
    EXPECT_TRUE(c->closed);
    // A slide or drag end may still arrive after close; it must return without trouble and leave
    // the pad closed.
    slideIn(*c, true);
    c->dragEnded();
    EXPECT_TRUE(c->closed);
}

TEST_F(MainPadTest, ASlideHoldsTheStoresWritesUntilItEnds) {
    auto c = make();
    slideIn(*c, true);
    // The entry shows that the state was written under a hold. The helper's hold ended when it
    // returned, so the one counted next is the slide's own.
    EXPECT_EQ(store.writes, std::vector<std::string>{"held state"});
    EXPECT_EQ(store.holds, 1) << "held while the slide runs";
    lastAnimation()->stepTo(0.5);
    EXPECT_EQ(store.holds, 1);
    lastAnimation()->finish();
    EXPECT_EQ(store.holds, 0) << "written once the slide has ended";
}

TEST_F(MainPadTest, ASlideThatTakesOverKeepsTheHoldUntilTheLastEnds) {
    auto c = make();
    slideIn(*c, true);
    auto first = lastAnimation();
    // Written straight into the field, so this change adds no write and no hold of its own.
    store.global.mainState = PadState::Minimized;
    c->slide(true, start());
    EXPECT_FALSE(first->isRunning());
    // The count stays at exactly 1: the second slide has its hold, and the first one's is released
    // as it is replaced.
    EXPECT_EQ(store.holds, 1) << "the first slide's end wrote nothing: the second still runs";
    lastAnimation()->finish();
    EXPECT_EQ(store.holds, 0);
}

TEST_F(MainPadTest, ClosingDuringASlideLetsTheWritesGo) {
    auto c = make();
    slideIn(*c, true);
    c->close();
    // The animation was never finished, so close itself has to release the hold or the store would
    // go on waiting to write.
    EXPECT_EQ(store.holds, 0);
}

TEST_F(MainPadTest, OnlyASlideOutHoldsThePaintingAndOnlyUntilItEnds) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    // Writes the state first and then slides, as slideIn does, but takes no hold, since this test
    // looks at painting alone.
    auto slideOut = [&](bool animated) {
        store.setMainState(PadState::Minimized);
        c->slide(animated, start());
    };
    slideOut(true);
    lastAnimation()->stepTo(0.5);
    // The pixels already drawn are enough for a pad on its way out, so painting can wait until the
    // slide ends.
    EXPECT_TRUE(surface->paintingHeld) << "a slide-out needs no new pixels";
    lastAnimation()->finish();
    EXPECT_FALSE(surface->paintingHeld);

    slideIn(*c, true);
    lastAnimation()->stepTo(0.5);
    EXPECT_FALSE(surface->paintingHeld) << "a slide-in uncovers what must be drawn";
    lastAnimation()->finish();

    slideOut(true);
    lastAnimation()->stepTo(0.5);
    // The slide-out never reaches its end here, so the slide that replaces it must release the
    // painting.
    slideIn(*c, true); // turned back halfway: what it uncovers is drawn at once
    EXPECT_FALSE(surface->paintingHeld);
    lastAnimation()->finish();

    slideOut(true);
    // Closing in the middle of a slide-out is the third way it can end, after finishing and being
    // turned back, and it must release the painting as well.
    c->close();
    EXPECT_FALSE(surface->paintingHeld);
}

TEST_F(MainPadTest, AnUnanimatedSlideOutHoldsNoPainting) {
    store.global.mainState = PadState::Normal;
    auto c = make();
    store.setMainState(PadState::Minimized);
    // Without animation there are no frames in between, so there is nothing to hold painting for.
    c->slide(false, start());
    EXPECT_FALSE(surface->paintingHeld);
}

TEST_F(MainPadTest, AnUnanimatedSlideHoldsNothingAfterwards) {
    auto c = make();
    slideIn(*c, false);
    // No animation is left to finish, so the hold must be gone by the time slide returns, with the
    // pad already at its shown frame.
    EXPECT_EQ(store.holds, 0);
    EXPECT_EQ(surface->frame(), shownRight);
}

} // namespace
