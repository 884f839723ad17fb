// The page commands of a pad's keys as a table, the editing keys a page leaves unhandled as another, and the
// zoom steps with their exact stored sums.
#include "web/pad/PageKeyAction.hpp"
#include "web/zoom/PageZoom.hpp"

#include <gtest/gtest.h>

using namespace tav;
namespace kf = tav::keyflag;

namespace {

struct KeyCase {
    const char* name;
    std::uint32_t modifiers;
    const char* key;
    bool findBarVisible;
    PageKeyAction action;
};

class PageKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKeys, SendTheUsualCommands) {
    const auto& c = GetParam();
    EXPECT_EQ(pageKeyAction(PadKeyEvent{c.modifiers, c.key}, c.findBarVisible), c.action);
}

constexpr auto none = PageKeyAction::none;

INSTANTIATE_TEST_SUITE_P(
    Table, PageKeys,
    testing::Values(
        KeyCase{"CtrlPPrints", kf::command, "p", false, PageKeyAction::print},
        KeyCase{"CtrlFFinds", kf::command, "f", false, PageKeyAction::find},
        KeyCase{"CtrlRReloads", kf::command, "r", false, PageKeyAction::reload},
        KeyCase{"F5Reloads", kf::function, "f5", false, PageKeyAction::reload},
        KeyCase{"CtrlShiftRReloadsFromOrigin", kf::command | kf::shift, "r", false, PageKeyAction::reloadFromOrigin},
        KeyCase{"CtrlEqualZoomsIn", kf::command, "equal", false, PageKeyAction::zoomIn},
        KeyCase{"CtrlPlusZoomsIn", kf::command | kf::shift, "equal", false, PageKeyAction::zoomIn},
        KeyCase{"CtrlKeypadPlusZoomsIn", kf::command | kf::numericPad, "keypadPlus", false, PageKeyAction::zoomIn},
        KeyCase{"CtrlMinusZoomsOut", kf::command, "minus", false, PageKeyAction::zoomOut},
        KeyCase{"CtrlKeypadMinusZoomsOut", kf::command | kf::numericPad, "keypadMinus", false, PageKeyAction::zoomOut},
        KeyCase{"CtrlZeroResets", kf::command, "zero", false, PageKeyAction::zoomReset},
        KeyCase{"AltHomeGoesHome", kf::option | kf::function, "home", false, PageKeyAction::goHome},
        KeyCase{"PlainHomeScrollsThePage", kf::function, "home", false, none},
        KeyCase{"CapsLockDoesNotCount", kf::command | kf::capsLock, "r", false, PageKeyAction::reload},
        KeyCase{"EscapeClosesAShownFindBar", 0, "escape", true, PageKeyAction::closeFind},
        KeyCase{"EscapeWithoutFindBarGoesToThePage", 0, "escape", false, none},
        KeyCase{"PlainPGoesToThePage", 0, "p", false, none},
        KeyCase{"CtrlAltPIsNoPrint", kf::command | kf::option, "p", false, none},
        KeyCase{"SuperPIsNoPrint", kf::control, "p", false, none},
        KeyCase{"CtrlShiftFIsNoFind", kf::command | kf::shift, "f", false, none},
        KeyCase{"CtrlF5IsNoReload", kf::command | kf::function, "f5", false, none},
        KeyCase{"CtrlOneIsTheApplications", kf::command, "one", false, none}),
    [](const auto& info) { return std::string(info.param.name); });

struct EditingCase {
    const char* name;
    std::uint32_t modifiers;
    const char* key;
    PageEditingKey action;
};

class EditingKeys : public testing::TestWithParam<EditingCase> {};

TEST_P(EditingKeys, UndoAndRedoAsUsual) {
    const auto& c = GetParam();
    EXPECT_EQ(pageEditingKey(PadKeyEvent{c.modifiers, c.key}), c.action);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditingKeys,
    testing::Values(EditingCase{"CtrlZUndoes", kf::command, "z", PageEditingKey::undo},
                    EditingCase{"CtrlShiftZRedoes", kf::command | kf::shift, "z", PageEditingKey::redo},
                    EditingCase{"CtrlYRedoes", kf::command, "y", PageEditingKey::redo},
                    EditingCase{"CapsLockDoesNotCount", kf::command | kf::capsLock, "z", PageEditingKey::undo},
                    EditingCase{"PlainZIsText", 0, "z", PageEditingKey::none},
                    EditingCase{"CtrlAltZIsNoUndo", kf::command | kf::option, "z", PageEditingKey::none},
                    EditingCase{"SuperZIsNoUndo", kf::control, "z", PageEditingKey::none},
                    EditingCase{"CtrlShiftYIsNoRedo", kf::command | kf::shift, "y", PageEditingKey::none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageZoom, StepsStoreTheSumAsComputedAndStopAtTheBounds) {
    std::optional<double> zoom = 1.0;
    for (int i = 0; i < 9; ++i)
        zoom = PageZoom::stepped(*zoom, ZoomStep::in);
    ASSERT_TRUE(zoom);
    EXPECT_LT(*zoom, 2.0);
    EXPECT_EQ(PageZoom::stepped(*zoom, ZoomStep::in), 2.0) << "the tenth step is capped to exactly 2.0";
    EXPECT_EQ(PageZoom::stepped(2.0, ZoomStep::in), std::nullopt);

    const double expected[] = {0.9, 0.8, 0.7000000000000001, 0.6000000000000001, 0.5000000000000001, 0.5};
    double current = 1.0;
    for (double value : expected) {
        const auto next = PageZoom::stepped(current, ZoomStep::out);
        ASSERT_TRUE(next);
        EXPECT_EQ(*next, value);
        current = *next;
    }
    EXPECT_EQ(PageZoom::stepped(0.5, ZoomStep::out), std::nullopt);
    EXPECT_EQ(PageZoom::stepped(1.0, ZoomStep::reset), std::nullopt);
    EXPECT_EQ(PageZoom::stepped(1.7, ZoomStep::reset), 1.0);
}

} // namespace
