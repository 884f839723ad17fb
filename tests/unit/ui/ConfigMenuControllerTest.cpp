// The settings panel's showing and hiding over a fake window whose fade ends when the test says: the flags,
// the one run of the opener's callback, the keep-open rule on losing the focus, the panel's frame, and one
// icon's panel taking the place of another's.
#include "ui/settings/ConfigMenuController.hpp"
#include "platform/ModifierFlags.hpp"
#include "support/FakeConfigMenuWindow.hpp"

#include <gtest/gtest.h>

using namespace tav;
using tav::test::FakeConfigMenuWindow;

namespace {

struct ConfigMenuControllerTest : testing::Test {
    // The controller takes ownership of the window in the next member's initialiser, and this
    // plain pointer stays behind so that a test can drive the fake. It has to be declared before
    // panel, because members are initialised in declaration order.
    FakeConfigMenuWindow* window = new FakeConfigMenuWindow;
    ConfigMenuController panel{std::unique_ptr<ConfigMenuWindowView>(window)};
    int closed = 0;

    // Each opening passes a callback that adds to closed, so the counter tells how many of them
    // ran and not only whether one did.
    void open(const std::string& ws = "A") {
        panel.show(ws, [this] { ++closed; }, {100, 500});
    }
};

TEST_F(ConfigMenuControllerTest, AnimatedHideClosesOnlyOnceTheFadeEnds) {
    open();
    ASSERT_TRUE(panel.menuShown());
    EXPECT_EQ(panel.menuWorkspaceID(), "A");
    panel.hide(true);
    EXPECT_TRUE(panel.menuShown()) << "the panel counts as shown while it fades";
    EXPECT_TRUE(panel.fading());
    EXPECT_EQ(closed, 0);
    window->finishFade();
    EXPECT_FALSE(panel.menuShown());
    EXPECT_FALSE(panel.fading());
    // Closing also empties the workspace id, which still named A during the fade.
    EXPECT_EQ(panel.menuWorkspaceID(), "");
    EXPECT_EQ(closed, 1);
}

TEST_F(ConfigMenuControllerTest, HideWithoutAnimationClosesAtOnceAndRunsTheCallbackOnce) {
    open();
    panel.hide(false);
    EXPECT_FALSE(panel.menuShown());
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(closed, 1);
    panel.hide(false);
    EXPECT_EQ(closed, 1) << "the callback is cleared once it ran";
}

TEST_F(ConfigMenuControllerTest, ShowIsIgnoredWhileShownAndWhileFading) {
    open("A");
    open("B");
    EXPECT_EQ(panel.menuWorkspaceID(), "A");
    panel.hide(true);
    open("B");
    EXPECT_EQ(panel.menuWorkspaceID(), "A");
    // Three openings were asked for, but only the first reached the window: the second came while
    // A was shown and the third during A's fade. Neither changed the id.
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "present"), 1);
}

TEST_F(ConfigMenuControllerTest, ALateFadeCompletionDoesNotCloseThePanelShownAfterIt) {
    open("A");
    panel.hide(true);
    // The completion is copied here so that it can be run after its own panel has closed and
    // another has opened, as a slow fade would do.
    auto lateCompletion = window->fadeDone;
    panel.hide(false);
    open("B");
    // This completion belongs to A's fade, which hide(false) has already cut short. If the
    // controller acted on it, B would close and the counter would reach 2.
    lateCompletion();
    EXPECT_TRUE(panel.menuShown());
    EXPECT_EQ(panel.menuWorkspaceID(), "B");
    EXPECT_EQ(closed, 1);
}

TEST(ConfigMenuFrame, TopEdgeFivePointsAboveTheAnchorAndLeftEdgeAtIt) {
    const Rect frame = ConfigMenuController::frameFor({100, 500}, {240, 200});
    EXPECT_EQ(frame.x, 100);
    // Screen space is y up, so y plus height is the top edge: the anchor's 500 plus 5 gives 505.
    // With a height of 200 the panel's origin is at 305.
    EXPECT_EQ(frame.y + frame.height, 505);
    EXPECT_EQ(frame.width, 240);
}

struct ResignCase {
    const char* name;
    // The modifier flags reported with the loss of focus, which alone decide between the cases in
    // the table.
    std::uint32_t flags;
    bool staysOpen;
};

struct LosingTheFocus : ConfigMenuControllerTest, testing::WithParamInterface<ResignCase> {};

TEST_P(LosingTheFocus, ClosesUnlessOnlyControlIsHeld) {
    open();
    window->events->resignedKey(GetParam().flags);
    EXPECT_EQ(panel.fading(), !GetParam().staysOpen);
    // In the cases that close, this ends the fade and the panel is gone. In those that stay open
    // no fade was begun, so the panel must still be shown afterwards.
    window->finishFade();
    EXPECT_EQ(panel.menuShown(), GetParam().staysOpen);
}

constexpr std::uint32_t kControl = ModifierFlags::kControl;
// Control has to be the only modifier: adding Shift or Caps Lock closes the panel. The low bit 0x8
// does not count as a second modifier, so comparing the raw flags with kControl for equality would
// wrongly close the panel in the last case.
INSTANTIATE_TEST_SUITE_P(Table, LosingTheFocus,
                         testing::Values(ResignCase{"NoModifier", 0, false}, ResignCase{"ControlAlone", kControl, true},
                                         ResignCase{"ControlAndShift", kControl | ModifierFlags::kShift, false},
                                         ResignCase{"ControlAndCapsLock", kControl | ModifierFlags::kCapsLock, false},
                                         ResignCase{"ControlWithADeviceBit", kControl | 0x8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigMenuControllerTest, ItsOwnMenuTakingTheFocusKeepsItOpen) {
    open();
    window->events->ownMenuShown(true);
    // Flags of 0 close the panel in the table above, so here it is only the mark set by
    // ownMenuShown(true) that keeps it open.
    window->events->resignedKey(0);
    EXPECT_FALSE(panel.fading());
    window->events->ownMenuShown(false);
    window->events->resignedKey(0);
    EXPECT_TRUE(panel.fading()) << "once the menu has gone, losing the focus closes it again";
}

// "Keyboard Shortcut" or "Custom" opens a window that takes the keyboard before the menu's mark is cleared.
TEST_F(ConfigMenuControllerTest, AWindowItsMenuOpenedTakingTheKeyboardClosesIt) {
    open();
    window->events->ownMenuShown(true);
    window->events->resignedKey(0);
    // The loss of focus was already reported and passed over while the menu was up, and no second
    // report follows. Clearing the mark therefore has to look again at whether another window is
    // active, or the panel would stay open behind it.
    window->otherActive = true;
    window->events->ownMenuShown(false);
    EXPECT_TRUE(panel.fading());
    window->finishFade();
    EXPECT_EQ(closed, 1);
}

TEST_F(ConfigMenuControllerTest, ItsOwnActionsCloseItWithTheFade) {
    open();
    // A close asked for from inside the panel takes the animated way: it counts as fading first,
    // and the callback runs when the fade ends.
    window->events->closeFromPanel();
    EXPECT_TRUE(panel.fading());
    window->finishFade();
    EXPECT_EQ(closed, 1);
}

TEST_F(ConfigMenuControllerTest, AnotherIconsPanelReplacesAFadingOneAtOnce) {
    using Result = SettingsPanel::PanelResult;
    int closedA = 0, closedB = 0;
    EXPECT_EQ(panel.showSettingsPanel("A", {}, [&] { ++closedA; }), Result::opened);
    // Both calls count in closedA, so the final value of 1 also shows that the refused second
    // request left no callback of its own to run.
    EXPECT_EQ(panel.showSettingsPanel("A", {}, [&] { ++closedA; }), Result::alreadyShown);

    panel.hide(true); // A starts fading out, then B's icon is clicked
    // Unlike show, which is ignored during a fade, this call for another workspace closes A at
    // once, runs A's callback and then opens B.
    EXPECT_EQ(panel.showSettingsPanel("B", {}, [&] { ++closedB; }), Result::opened);
    // Whatever is left of A's fade must not reach B: otherwise B would be closed here and closedB
    // would be 1.
    window->finishFade(); // a late completion of A's fade
    EXPECT_TRUE(panel.menuShown());
    EXPECT_EQ(panel.menuWorkspaceID(), "B");
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(closedB, 0);
}

} // namespace
