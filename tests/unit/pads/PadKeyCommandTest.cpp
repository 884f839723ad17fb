// The pad window's key decisions as a table: modifiers × key × pad kind × index page.
#include "pads/PadKeyCommand.hpp"

#include <gtest/gtest.h>

using namespace tav;
namespace kf = tav::keyflag;

namespace {

// One row gives a key press and both expected answers: what the window does before the focused
// widget sees the key, and whether it swallows the key if the widget leaves it.
struct KeyCase {
    const char* name;
    std::uint32_t modifiers;
    const char* key;
    PadKeyContext context;
    PadKeyAction before;
    bool afterHandled;
};

class PadKeyTest : public testing::TestWithParam<KeyCase> {};

// The same event goes to both functions, but only the first gets the context: what happens after
// the widget depends on the key press alone.
TEST_P(PadKeyTest, DecidesBeforeAndAfterTheFocusedWidget) {
    const auto& c = GetParam();
    const PadKeyEvent event{c.modifiers, c.key};
    EXPECT_EQ(padKeyBefore(event, c.context), c.before);
    EXPECT_EQ(padKeyAfter(event), c.afterHandled);
}

// The flags are, in order: has a record, shows the index page, is a sub pad.
const PadKeyContext mainPad{true, false, false}, subPad{true, false, true}, indexPad{true, true, false},
    noRecord{false, false, true};

// In the row names ctrl is keyflag::command, super is keyflag::control and alt is keyflag::option.
// Ctrl+Shift+W needs a record and a page other than the index; Ctrl+W needs only a sub pad, with
// or without a record. Afterwards a key is swallowed when it has no modifier or just Shift, and
// Caps Lock doesn't count. The function flags on an arrow key do count, so arrows pass through.
INSTANTIATE_TEST_SUITE_P(
    Keys, PadKeyTest,
    testing::Values(KeyCase{"ctrlShiftWClosesMainWorkspace", kf::command | kf::shift, "w", mainPad,
                            PadKeyAction::closeWithWorkspace, false},
                    KeyCase{"ctrlShiftWClosesSubPad", kf::command | kf::shift, "w", subPad,
                            PadKeyAction::closeWithWorkspace, false},
                    KeyCase{"ctrlShiftWWithCapsLockStillCloses", kf::command | kf::shift | kf::capsLock, "w", mainPad,
                            PadKeyAction::closeWithWorkspace, false},
                    KeyCase{"ctrlShiftWOnIndexPageFallsThrough", kf::command | kf::shift, "w", indexPad,
                            PadKeyAction::askHost, false},
                    KeyCase{"ctrlShiftWWithoutRecordFallsThrough",
                            kf::command | kf::shift,
                            "w",
                            {false, false, false},
                            PadKeyAction::askHost,
                            false},
                    KeyCase{"ctrlWClosesSubPad", kf::command, "w", subPad, PadKeyAction::closeSubPad, false},
                    KeyCase{"ctrlWSubPadWithoutRecord", kf::command, "w", noRecord, PadKeyAction::closeSubPad, false},
                    KeyCase{"ctrlWOnMainPadClosesNothing", kf::command, "w", mainPad, PadKeyAction::askHost, false},
                    KeyCase{"ctrlAltWIsNotClose", kf::command | kf::option, "w", subPad, PadKeyAction::askHost, false},
                    KeyCase{"superTabGoesToHost", kf::control, "tab", mainPad, PadKeyAction::askHost, false},
                    KeyCase{"altXUnhandledIsNotSwallowed", kf::option, "x", mainPad, PadKeyAction::askHost, false},
                    KeyCase{"shiftXUnhandledIsSwallowed", kf::shift, "x", mainPad, PadKeyAction::askHost, true},
                    KeyCase{"plainXUnhandledIsSwallowed", 0, "x", mainPad, PadKeyAction::askHost, true},
                    KeyCase{"capsLockAloneCountsAsNoModifier", kf::capsLock, "x", mainPad, PadKeyAction::askHost, true},
                    KeyCase{"arrowCarriesFunctionFlags", kf::function | kf::numericPad, "right", mainPad,
                            PadKeyAction::askHost, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyPressRepeatFilter, LetsTheReinjectedCopyThroughOnce) {
    KeyPressRepeatFilter filter;
    // Here 1000 is the event time and 25 the hardware keycode; the steps below vary one of them at
    // a time.
    const PadKeyEvent press{kf::command, "w", 1000, 25, 4};
    EXPECT_TRUE(filter.firstSight(press));
    EXPECT_FALSE(filter.firstSight(press));
    PadKeyEvent next = press;
    // The same key at a later time is a new press, so typing it again isn't lost.
    next.time = 1200;
    EXPECT_TRUE(filter.firstSight(next));
    PadKeyEvent otherKey = next;
    // Time stays at 1200 and only the keycode differs, which shows that equal times alone don't
    // make two presses the same.
    otherKey.hardwareKeycode = 26;
    EXPECT_TRUE(filter.firstSight(otherKey));
}

} // namespace
