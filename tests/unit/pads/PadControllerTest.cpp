// The base pad controller's decisions against a recording surface, store, host and content.
#include "PadFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// The smallest concrete pad: sliding, snapping and applyFrame do nothing, so what the tests see on
// the surface comes from the base class. Not being a main pad, it takes the base's ordinary path
// wherever isMainPad() is asked.
class PlainPadController final : public PadController {
  public:
    using PadController::PadController;
    bool isMainPad() const override { return false; }
    void slide(bool, const SlideStart&) override {}
    void snapToEdge(bool) override {}
    void applyFrame(bool) override {}
};

// One log is shared by surface, host and content, so a single vector comparison checks both which
// steps ran and in what order across all three. An exact match also proves that nothing else was
// logged.
class PadControllerTest : public testing::Test {
  protected:
    std::vector<std::string> log;
    FakeStore store;
    FakeHost host;
    FakeScreens screens;
    FakeContentFactory factory;
    // Borrowed from the controller that owns it, and replaced by each make(). A test with two
    // controllers has to save the first pointer before making the second.
    FakeSurface* surface = nullptr;

    // Also called by a test in mid-run to put the records back. It assigns over the entries but
    // does not clear the log.
    void SetUp() override {
        host.log = &log;
        factory.log = &log;
        screens.list = {mainScreen()};
        store.recipes["chat.example"] = PadRecipeView{};
        store.workspaces["ws"] = WorkspacePrefsView{};
        store.pads["p1"] = PadInfoView{.padID = "p1",
                                       .domainID = "chat.example",
                                       .workspaceID = "ws",
                                       .padURL = "https://chat.example/",
                                       .padFrame = {100, 100, 600, 500},
                                       .zoom = 1.0};
    }

    // Leaves setup to the caller, for tests that change the surface first or need to see what
    // setup logs.
    std::shared_ptr<PlainPadController> make() {
        auto s = std::make_unique<FakeSurface>();
        s->log = &log;
        surface = s.get();
        return std::make_shared<PlainPadController>(host.services(store, screens, factory), std::move(s));
    }
    // Drops the log of the first load, so that expected logs hold only later steps. Records setup
    // depends on may be removed after this call to test a later loss.
    std::shared_ptr<PlainPadController> makeSetUp() {
        auto c = make();
        c->setup("p1", nullptr);
        log.clear();
        return c;
    }
    FakeContent* content(PadController& c) { return static_cast<FakeContent*>(c.content()); }
};

struct KindCase {
    const char* name;
    bool offloaded;
    const char* url;
    PadContentKind kind;
};
// The offloaded flag is tested before the address, so an offloaded PDF is still offloaded. Only a
// local file with a lower-case .pdf ending counts as a PDF; an address that cannot be parsed falls
// back to web instead of failing.
class ContentKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(ContentKindTest, FollowsOffloadedThenAddress) {
    EXPECT_EQ(contentKindFor(GetParam().offloaded, GetParam().url), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentKindTest,
    testing::Values(KindCase{"localPdf", false, "file:///home/u/a.pdf", PadContentKind::pdf},
                    KindCase{"upperCasePdfIsWeb", false, "file:///home/u/doc.PDF", PadContentKind::web},
                    KindCase{"remotePdfIsWeb", false, "https://x.example/a.pdf", PadContentKind::web},
                    KindCase{"unparsableIsWeb", false, "not an address", PadContentKind::web},
                    KindCase{"offloadedWins", true, "file:///a.pdf", PadContentKind::offloaded}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadControllerTest, SetupBuildsWebContentWithIdentityAndLoadsTheAddress) {
    store.workspaces["ws"].userAgent = "Custom/1";
    auto c = make();
    c->setup("p1", nullptr);
    ASSERT_NE(content(*c), nullptr);
    EXPECT_EQ(factory.made, std::vector{PadContentKind::web});
    EXPECT_EQ(content(*c)->userAgent, "Custom/1");
    // The whole log is a single load: setup neither shows nor activates the window.
    EXPECT_EQ(log, (std::vector<std::string>{"load https://chat.example/"}));
    EXPECT_EQ(content(*c)->zoom, 1.0);
    EXPECT_TRUE(c->initialized);
}

TEST_F(PadControllerTest, SetupStopsWithoutRecordOrRecipeAndLoadsNothingWithoutPrefs) {
    // Without a recipe, setup stops before making content, and initialized stays false so the pad
    // does not pass for a ready one.
    store.recipes.clear();
    auto c = make();
    c->setup("p1", nullptr);
    EXPECT_EQ(c->content(), nullptr);
    EXPECT_FALSE(c->initialized);

    // Brings back the recipe cleared above, so that the missing workspace is the only thing
    // lacking in the second half. The log is kept, which makes the later empty check cover both
    // setups.
    SetUp();
    store.workspaces.clear();
    auto d = make();
    d->setup("p1", nullptr);
    ASSERT_NE(content(*d), nullptr);
    EXPECT_TRUE(log.empty()); // no load
    EXPECT_EQ(content(*d)->muted, false);
}

TEST_F(PadControllerTest, UnparsableAddressGivesWebContentThatLoadsNothing) {
    // Content is still made, since an unparsable address counts as web; only the load is left out.
    store.pads["p1"].padURL = "::::";
    auto c = make();
    c->setup("p1", nullptr);
    EXPECT_NE(c->content(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(PadControllerTest, OffloadingReplacesLiveContentAndRestoringReplacesThePlaceholder) {
    auto c = makeSetUp();
    store.pads["p1"].offloaded = true;
    // Setup may be called again on a running pad. It compares the present content with the
    // record's flag and replaces it when they disagree, closing the old content before the new one
    // loads.
    c->setup("p1", surface->padView());
    ASSERT_NE(c->content(), nullptr);
    EXPECT_TRUE(c->content()->isPlaceholder());
    EXPECT_EQ(log, (std::vector<std::string>{"close content"}));

    log.clear();
    store.pads["p1"].offloaded = false;
    c->setup("p1", nullptr);
    EXPECT_FALSE(c->content()->isPlaceholder());
    EXPECT_EQ(log, (std::vector<std::string>{"close placeholder", "load https://chat.example/"}));
}

TEST_F(PadControllerTest, PlaceholderWithoutOffloadedFlagIsStale) {
    store.pads["p1"].offloaded = true;
    auto c = makeSetUp();
    // The flag is optional, and an empty value has to count as not offloaded; otherwise the pad
    // would stay on its placeholder.
    store.pads["p1"].offloaded.reset();
    c->setup("p1", nullptr);
    EXPECT_FALSE(c->content()->isPlaceholder());
    EXPECT_EQ(log.front(), "close placeholder");
}

TEST_F(PadControllerTest, RestartOnOffloadedPadDoesNothing) {
    store.pads["p1"].offloaded = true;
    auto c = makeSetUp();
    // Comparing pointers shows that the placeholder is kept, not swapped for an equal one. A
    // restart must not wake a pad that was offloaded.
    auto* before = c->content();
    c->restart();
    EXPECT_EQ(c->content(), before);
    EXPECT_TRUE(log.empty());
}

struct MuteCase {
    const char* name;
    // The rows below give their values in this order, with the expected result last.
    bool playSound, autoMute, shown, elementFullscreen, piping, windowFullscreen, hasPrefs;
    bool muted;
};
class MuteTest : public PadControllerTest, public testing::WithParamInterface<MuteCase> {};

TEST_P(MuteTest, MutesBySoundPrefsAndVisibility) {
    const auto& m = GetParam();
    store.workspaces["ws"].playSound = m.playSound;
    store.global.autoMute = m.autoMute;
    auto c = makeSetUp();
    content(*c)->fullscreen = m.elementFullscreen;
    c->isPiping = m.piping;
    c->isFullscreen = m.windowFullscreen;
    c->shown = m.shown;
    // Removed only after setup, which needs the workspace to load the page. With no prefs to go
    // by, the pad must end up unmuted even though the row has sound off.
    if (!m.hasPrefs) store.workspaces.clear();
    c->updateMute();
    EXPECT_EQ(content(*c)->muted, m.muted);
}

// Two separate grounds for muting. Sound off mutes unless the page element is fullscreen, the pad
// is piping or the window is fullscreen; one of these is enough. Auto-mute silences a pad only
// while it is hidden, so autoMuteShown stays audible and noAutoMuteHidden does too.
INSTANTIATE_TEST_SUITE_P(
    Mute, MuteTest,
    testing::Values(MuteCase{"noSoundMuted", false, false, true, false, false, false, true, true},
                    MuteCase{"noSoundElementFullscreen", false, false, true, true, false, false, true, false},
                    MuteCase{"noSoundPictureInPicture", false, false, true, false, true, false, true, false},
                    MuteCase{"noSoundWindowFullscreen", false, false, true, false, false, true, true, false},
                    MuteCase{"autoMuteHidden", true, true, false, false, false, false, true, true},
                    MuteCase{"autoMuteShown", true, true, true, false, false, false, true, false},
                    MuteCase{"noAutoMuteHidden", true, false, false, false, false, false, true, false},
                    MuteCase{"prefsMissing", false, true, false, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReloadCase {
    const char* name;
    bool loaded, responsive;
    const char* url;
    std::vector<std::string> expected;
};
class ReloadTest : public PadControllerTest, public testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, ReloadsLoadsOrRestarts) {
    const auto& r = GetParam();
    auto c = makeSetUp();
    // Changed after setup, so a load of this address proves that reload reads the record anew
    // instead of repeating the first one.
    store.pads["p1"].padURL = r.url;
    c->loaded = r.loaded;
    // Set in every row, because a reload clears both flags whichever way it goes, even when there
    // is no address to load.
    c->errored = true;
    content(*c)->responsive = r.responsive;
    c->reload();
    EXPECT_EQ(log, r.expected);
    EXPECT_FALSE(c->loaded);
    EXPECT_FALSE(c->errored);
}

// A loaded page that answers is reloaded in place. A loaded page that hangs cannot be asked to, so
// its content is closed and built again. A page that never loaded has nothing to reload and gets a
// plain load, or nothing when the address is empty.
INSTANTIATE_TEST_SUITE_P(
    Reload, ReloadTest,
    testing::Values(ReloadCase{"loadedResponsive", true, true, "https://a.example/", {"reload"}},
                    ReloadCase{
                        "loadedHung", true, false, "https://a.example/", {"close content", "load https://a.example/"}},
                    ReloadCase{"notLoaded", false, true, "https://a.example/", {"load https://a.example/"}},
                    ReloadCase{"notLoadedUnparsable", false, true, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadControllerTest, StoredFrameTallerThanTheScreenShrinksAndIsStored) {
    auto c = make();
    // Gives the surface a frame before setup, so this placement is not a first one and goes
    // through the animator.
    surface->logical = {100, 100, 600, 500}; // on the screen
    store.pads["p1"].padFrame = {100, 100, 1600, 1200};
    c->setup("p1", nullptr);
    ASSERT_FALSE(store.padFrameWrites.empty());
    // The origin stays at 100, 100 and only the size gives way, from 1600 × 1200 to 1340 × 850.
    // The write is checked before the animation finishes, so saving does not depend on it.
    EXPECT_EQ(store.padFrameWrites.back().second, (Rect{100, 100, 1340, 850}));
    ASSERT_NE(surface->fakeAnimator.last(), nullptr);
    surface->fakeAnimator.last()->finish();
    EXPECT_EQ(surface->frame(), (Rect{100, 100, 1340, 850}));
}

TEST_F(PadControllerTest, FirstFrameIsSetAtOnceLaterOnesAnimate) {
    auto c = make();
    c->setup("p1", nullptr);
    EXPECT_EQ(surface->frame(), (Rect{100, 100, 600, 500}));
    // With no earlier frame there is nothing to animate from. The second layout, moving x from 100
    // to 200, does have one and starts exactly one animation.
    EXPECT_TRUE(surface->fakeAnimator.started.empty());
    store.pads["p1"].padFrame = {200, 100, 600, 500};
    c->layoutPad(false);
    ASSERT_EQ(surface->fakeAnimator.started.size(), 1u);
    EXPECT_DOUBLE_EQ(surface->fakeAnimator.last()->seconds, kFrameAnimationSeconds);
}

// An empty stored frame means that none has been chosen yet. Passing it on would give the window
// no size, so neither a direct frame nor an animation may reach the surface.
TEST_F(PadControllerTest, NewPadWithoutFrameSendsNoEmptyFrame) {
    store.pads["p1"].padFrame = {};
    auto c = make();
    c->setup("p1", nullptr);
    EXPECT_TRUE(surface->frames.empty());
    EXPECT_TRUE(surface->fakeAnimator.started.empty());
}

TEST_F(PadControllerTest, FinishedLoadKeepsARecipesOwnMinimumWidth) {
    store.recipes["chat.example"].defaultMinWidth = 380;
    store.pads["p1"].zoom = 0.9;
    auto c = makeSetUp();
    // The 0 passed in does not override the recipe's 380. minWidth keeps the unscaled value, and
    // the view gets it times the zoom: 380 × 0.9 = 342.
    c->updateMinWidth(0);
    EXPECT_EQ(c->minWidth, 380);
    EXPECT_DOUBLE_EQ(surface->padViewMinWidth, 342);

    store.recipes["chat.example"].defaultMinWidth = 0;
    c->updateMinWidth(0);
    EXPECT_EQ(c->minWidth, 0);
}

TEST_F(PadControllerTest, GoHomePrefersTheOriginalAddressThenTheRecipe) {
    store.recipes["chat.example"].initialURL = "https://chat.example/home";
    auto c = makeSetUp();
    // The record has no original address yet, so this first call falls back to the recipe's; the
    // second finds one and prefers it.
    c->goHome();
    store.pads["p1"].padOrigURL = "https://chat.example/orig";
    c->goHome();
    EXPECT_EQ(log, (std::vector<std::string>{"load https://chat.example/home", "load https://chat.example/orig"}));
}

TEST_F(PadControllerTest, GoHomeWithoutRecipeGoesToTheOldestPage) {
    auto c = makeSetUp();
    // Cleared after setup, which would make no content without a recipe. With no home address to
    // load, the page's history is used instead, and canGoBack tells the controller that there is
    // some.
    store.recipes.clear();
    content(*c)->canGoBack = true;
    c->goHome();
    EXPECT_EQ(log, (std::vector<std::string>{"oldest"}));
}

TEST_F(PadControllerTest, OpenInBrowserOnlyWithAWebAddress) {
    auto c = makeSetUp();
    // The content has no address yet. The record does have a web address, but it is not used in
    // its place.
    c->openCurrPageInExternalBrowser();
    EXPECT_TRUE(host.opened.empty());
    content(*c)->url = "file:///home/user/report.pdf";
    c->openCurrPageInExternalBrowser();
    EXPECT_TRUE(host.opened.empty()) << "a document stays with its pad";
    for (const char* url : {"https://chat.example/x", "http://chat.example/y"}) {
        content(*c)->url = url;
        c->openCurrPageInExternalBrowser();
    }
    EXPECT_EQ(host.opened, (std::vector<std::string>{"https://chat.example/x", "http://chat.example/y"}));
}

TEST_F(PadControllerTest, ShowRaisesAtFloatingLevelAndReloadsHungContent) {
    auto c = makeSetUp();
    content(*c)->responsive = false;
    c->show(true);
    // The hung page is loaded again before the window appears. There is no "close content", so
    // here the content is kept, unlike in the loadedHung row. The level comes last, after
    // activation.
    EXPECT_EQ(log,
              (std::vector<std::string>{"load https://chat.example/", "makeKey", "orderFront", "activate", "level 3"}));
    log.clear();
    c->show(false);
    EXPECT_EQ(log, std::vector<std::string>{"orderOut"});
}

TEST_F(PadControllerTest, CloseTwiceAndEverythingAfterIsANoOp) {
    auto c = makeSetUp();
    c->close();
    EXPECT_TRUE(c->closed);
    EXPECT_EQ(log, std::vector<std::string>{"close content"});
    EXPECT_EQ(c->pad(), nullptr);
    log.clear();
    // The calls below cover loading, showing, layout and moving. Calling setup at the end shows
    // that closing is final: a closed controller cannot be brought back for the same pad.
    c->close();
    c->show(true);
    c->reload();
    c->restart();
    c->applyZoom();
    c->layoutPad(true);
    c->goHome();
    c->moveToActiveSpace();
    c->setup("p1", nullptr);
    EXPECT_TRUE(log.empty());
}

struct SpaceCase {
    const char* name;
    bool windowFullscreen;
    PadState state;
    bool shown;
    bool otherFullscreen;
    std::vector<std::string> expected;
};
class MoveToSpaceTest : public PadControllerTest, public testing::WithParamInterface<SpaceCase> {};

// A fullscreen window is left where it is. In the other rows it is taken out and moved even if it
// will not be shown, so it is on the right desktop when it next appears. It comes to the front
// only when it is marked shown and the pads are not minimized.
TEST_P(MoveToSpaceTest, FollowsTheDesktopOnlyWhenItShouldShow) {
    const auto& s = GetParam();
    auto c = makeSetUp();
    c->isFullscreen = s.windowFullscreen;
    c->shown = s.shown;
    store.global.mainState = s.state;
    host.fullscreenPad = s.otherFullscreen;
    c->moveToActiveSpace();
    EXPECT_EQ(log, s.expected);
}

// The last two rows differ only in another pad being fullscreen: this pad still comes to the
// front, but activation is skipped.
INSTANTIATE_TEST_SUITE_P(
    Spaces, MoveToSpaceTest,
    testing::Values(SpaceCase{"windowFullscreen", true, PadState::Normal, true, false, {}},
                    SpaceCase{"slidOut", false, PadState::Minimized, true, false, {"orderOut", "moveToCurrentDesktop"}},
                    SpaceCase{"notShown", false, PadState::Normal, false, false, {"orderOut", "moveToCurrentDesktop"}},
                    SpaceCase{"shown",
                              false,
                              PadState::Normal,
                              true,
                              false,
                              {"orderOut", "moveToCurrentDesktop", "orderFront", "activate"}},
                    SpaceCase{"shownOtherFullscreen",
                              false,
                              PadState::Normal,
                              true,
                              true,
                              {"orderOut", "moveToCurrentDesktop", "orderFront"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadControllerTest, KeyCloseRunsOncePerPressAndOtherKeysAskTheHost) {
    auto c = makeSetUp();
    // Each press in these tests has its own third value, here 10 and then 11. A key handed back by
    // the page is the same event passed in again, which is how the controller tells it from a new
    // press.
    const PadKeyEvent close{keyflag::command, "w", 10, 25, 4};
    EXPECT_TRUE(surface->onKeyBefore(close));
    EXPECT_FALSE(surface->onKeyBefore(close)); // the same press handed back by the page
    EXPECT_EQ(host.closed, (std::vector<std::pair<std::string, bool>>{{"p1", true}}));
    EXPECT_TRUE(host.shortcuts.empty());

    const PadKeyEvent digit{keyflag::command, "one", 11, 10, 4};
    host.shortcutAnswer = true;
    EXPECT_TRUE(surface->onKeyBefore(digit));
    // The host would answer true again, so false here shows that it was not asked twice: a key
    // press must not run its command a second time.
    EXPECT_FALSE(surface->onKeyBefore(digit));
    EXPECT_EQ(host.shortcuts.size(), 1u);
}

TEST_F(PadControllerTest, ContentKeyCommandsComeBeforeTheHostsAndControlTabReachesBoth) {
    auto c = makeSetUp();
    // Keys the fake content claims for itself; any other key is left for the host.
    content(*c)->keysUsed = {"p", "tab"};
    host.shortcutAnswer = true;
    EXPECT_TRUE(surface->onKeyBefore(PadKeyEvent{keyflag::command, "p", 20, 33, 4}));
    EXPECT_TRUE(host.shortcuts.empty()) << "the content used it";

    EXPECT_TRUE(surface->onKeyBefore(PadKeyEvent{keyflag::control | keyflag::shift, "tab", 21, 23, 0x4000041}));
    ASSERT_EQ(host.shortcuts.size(), 1u) << "Control+Tab goes on to the host all the same";

    host.shortcutAnswer = false;
    EXPECT_FALSE(surface->onKeyBefore(PadKeyEvent{keyflag::command, "one", 22, 10, 4}));
    EXPECT_EQ(host.shortcuts.size(), 2u) << "a key the content leaves goes to the host";
}

// A page keeps the keys it uses (Ctrl+Left in a text field moves by word); the pad commands see a key only
// once the page has handed it back, and Control+Tab at once whatever the page does.
TEST_F(PadControllerTest, PadCommandsWaitUntilThePageHandsTheKeyBack) {
    auto c = makeSetUp();
    content(*c)->pageFirst = true;
    content(*c)->editableFocus = true;
    host.shortcutAnswer = true;
    const std::uint32_t arrows = keyflag::command | keyflag::numericPad | keyflag::function;

    // Differs from the next press only in its third value. The controller must remember which
    // press it passed to the page; if it went by the key alone, it would take the first sight of
    // the next press for this one handed back and move the pad too early.
    const PadKeyEvent kept{arrows, "leftArrow", 30, 113, 4};
    EXPECT_FALSE(surface->onKeyBefore(kept)) << "the page gets it first";
    EXPECT_TRUE(host.shortcuts.empty()) << "and uses it: it never comes back";

    const PadKeyEvent left{arrows, "leftArrow", 31, 113, 4};
    EXPECT_FALSE(surface->onKeyBefore(left));
    EXPECT_TRUE(surface->onKeyBefore(left)) << "handed back, it moves the pad";
    ASSERT_EQ(host.shortcuts.size(), 1u);
    EXPECT_EQ(host.shortcuts[0].keyName, "leftArrow");

    host.shortcutAnswer = false;
    const PadKeyEvent digit{keyflag::command, "one", 32, 10, 4};
    // Two passes make one question: the first lets the page have the key, the second asks the
    // host, which declines. The later onKeyAfter must remember that answer and not ask again.
    EXPECT_FALSE(surface->onKeyBefore(digit));
    EXPECT_FALSE(surface->onKeyBefore(digit));
    EXPECT_FALSE(surface->onKeyAfter(digit)) << "no command: the key goes on unhandled";
    EXPECT_EQ(host.shortcuts.size(), 2u) << "asked once per press";

    host.shortcutAnswer = true;
    // The third question to the host comes on the very first pass, although pageFirst holds back
    // the other keys.
    EXPECT_TRUE(surface->onKeyBefore(PadKeyEvent{keyflag::control, "tab", 33, 23, 0x4000040}));
    EXPECT_EQ(host.shortcuts.size(), 3u) << "Control+Tab before the page";

    // A field outside the page (the find bar) leaves the key: it reaches the commands after all.
    const PadKeyEvent index{keyflag::command, "n", 34, 57, 4};
    EXPECT_FALSE(surface->onKeyBefore(index));
    EXPECT_TRUE(surface->onKeyAfter(index));
    EXPECT_EQ(host.shortcuts.size(), 4u);
}

// The engine never hands Control+arrows back, even with nothing editable focused; there they move the pad at once.
TEST_F(PadControllerTest, ControlArrowsOutsideEditableContentReachThePadCommandsFirst) {
    auto c = makeSetUp();
    content(*c)->pageFirst = true;
    host.shortcutAnswer = true;
    const std::uint32_t arrows = keyflag::command | keyflag::numericPad | keyflag::function;

    // The arrow goes to the host on its first pass because the page has no editable focus. Shift
    // is allowed as well, as the next line shows, while Option is not and makes the key wait for
    // the page.
    EXPECT_TRUE(surface->onKeyBefore(PadKeyEvent{arrows, "rightArrow", 40, 114, 4}));
    EXPECT_TRUE(surface->onKeyBefore(PadKeyEvent{arrows | keyflag::shift, "leftArrow", 41, 113, 5}));
    ASSERT_EQ(host.shortcuts.size(), 2u);

    // Other keys still wait for the page, and so do arrows with other modifiers.
    EXPECT_FALSE(surface->onKeyBefore(PadKeyEvent{keyflag::command, "n", 42, 57, 4}));
    EXPECT_FALSE(surface->onKeyBefore(PadKeyEvent{arrows | keyflag::option, "rightArrow", 43, 114, 12}));
    EXPECT_EQ(host.shortcuts.size(), 2u);

    content(*c)->editableFocus = true;
    EXPECT_FALSE(surface->onKeyBefore(PadKeyEvent{arrows, "rightArrow", 44, 114, 4})) << "a field keeps them";
    EXPECT_EQ(host.shortcuts.size(), 2u);
}

TEST_F(PadControllerTest, LiveResizeStoresTheFrameAndMovesWaitForMouseUp) {
    auto c = makeSetUp();
    // Clears the move left over from setup's own placement, so that the checks below start from a
    // known state.
    surface->onMouseUp(); // the first placement counted as a move
    EXPECT_FALSE(c->moving);
    surface->onLiveResizeStarted();
    EXPECT_TRUE(c->resizing);
    // A frame change during a live resize must not count as a move, or the pad would be treated as
    // being dragged. The frame is saved once, when the resize ends.
    surface->setFrame({120, 90, 700, 520});
    EXPECT_FALSE(c->moving);
    surface->onLiveResizeEnded();
    EXPECT_EQ(store.padFrameWrites.back().second, (Rect{120, 90, 700, 520}));
    EXPECT_FALSE(c->resizing);
    // The same kind of change outside a resize does mark a move, which lasts until the mouse
    // button is released.
    surface->setFrame({130, 90, 700, 520});
    EXPECT_TRUE(c->moving);
    surface->onMouseUp();
    EXPECT_FALSE(c->moving);
}

TEST_F(PadControllerTest, AdoptedContentMovesWithoutCloseOrReload) {
    auto old = makeSetUp();
    auto* running = old->content();
    // Saved because the next make() points surface at the new pad's window.
    FakeSurface* oldSurface = surface;
    auto fresh = make();
    fresh->adoptContent(*old);
    EXPECT_EQ(fresh->content(), running);
    // The old window has to let go of the view when the content moves. If it still held the
    // content, closing the old pad below would also close the page now running in the new one.
    EXPECT_EQ(oldSurface->padView(), nullptr);
    EXPECT_TRUE(log.empty());
    old->close();
    EXPECT_TRUE(log.empty()); // the old window no longer holds the content
}

} // namespace
