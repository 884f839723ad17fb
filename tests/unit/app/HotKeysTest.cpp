// Global shortcuts and pad key commands through the coordinators, against recording pads and a hotkey service fake
// that fires on demand.
#include "AppFakes.hpp"
#include "state/Consts.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
namespace kf = tav::keyflag;

namespace {

// Drives the hotkey coordinator from preferences to pad actions. A test adds pads, stores key
// combinations with setCombo and registers them, which fills the service fake's held hotkeys and
// the coordinator's own map by workspace. Then it fires a held hotkey by its id or passes a pad
// key event straight in, and reads the effect from the shared log. Since adding pads and
// registering can write to that log too, the tests that judge an action clear it just before the
// key.
const std::string kGlobal = HotKeys::hotKeyPrefix;

// From here on the plain name HotKeys means this fixture, so kGlobal, which reads hotKeyPrefix
// from the other HotKeys, has to be defined above it.
struct HotKeys : testing::Test, CoordinatorsFixture {
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // An empty id stands for the global shortcut, which lives in the global preferences instead of
    // the store.
    void setCombo(const std::string& workspaceID, std::vector<std::int64_t> combo) {
        if (workspaceID.empty()) {
            prefs.setShortcutCombo(combo);
            return;
        }
        // The store's answer is dereferenced unchecked, so the workspace must exist already; the
        // tests call addPad for it first. The local copy hides the fixture's prefs, and the change
        // takes effect only once it is written back.
        auto prefs = *store.workspacePrefs(workspaceID);
        prefs.shortcutCombo = std::move(combo);
        store.setWorkspacePrefs(prefs);
    }
};

// ---------------------------------------------------------------- registering

struct RegisterCase {
    const char* name;
    std::vector<std::int64_t> combo;
    bool refusedElsewhere;
    // The hotkey expected after the second registration; nullopt means that neither the service
    // nor the coordinator's map may keep one for the workspace.
    std::optional<HotKeyCombination> held;
};

struct RegisterHotKey : HotKeys, testing::WithParamInterface<RegisterCase> {};

// Every row starts from a workspace that already holds {40, 0x900}. That way a rejected
// combination has to show that the old hotkey goes away too, and is not merely left in place.
TEST_P(RegisterHotKey, ReplacesTheEarlierHotKeyOfTheId) {
    const auto& c = GetParam();
    addPad("a", "A");
    setCombo("A", {40, 0x900});
    coordinators.hotKeys.registerHotKey("A");
    ASSERT_TRUE(hotKeys.held.count(kGlobal + "A"));

    setCombo("A", c.combo);
    // Set only after the first registration, so that one can't be refused. The fake is given the
    // key code alone, and combo[0] requires a row with this flag to have at least one element.
    if (c.refusedElsewhere) hotKeys.refused.insert(int(c.combo[0]));
    coordinators.hotKeys.registerHotKey("A");
    const auto& map = coordinators.hotKeys.workspaceHotKeys();
    if (c.held) {
        ASSERT_TRUE(hotKeys.held.count(kGlobal + "A"));
        EXPECT_EQ(hotKeys.held.at(kGlobal + "A").first, *c.held);
        EXPECT_EQ(map.at("A"), *c.held);
    } else {
        EXPECT_FALSE(hotKeys.held.count(kGlobal + "A")) << "the earlier hotkey is released";
        EXPECT_FALSE(map.count("A")) << "and forgotten";
    }
}

// {96, 0} is accepted without modifiers while {0, 0} is not, although code 0 does register with a
// modifier in other tests. The code (1 << 32) + 40 would become 40 if cut to 32 bits and then pass
// as {40, 0x900}, so the range has to be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterHotKey,
    testing::Values(RegisterCase{"NewPair", {3, 0x1200}, false, HotKeyCombination{3, 0x1200}},
                    RegisterCase{"SamePairAgain", {40, 0x900}, false, HotKeyCombination{40, 0x900}},
                    RegisterCase{"FKeyAlone", {96, 0}, false, HotKeyCombination{96, 0}},
                    RegisterCase{"OneElement", {40}, false, std::nullopt},
                    RegisterCase{"ThreeElements", {40, 0x900, 1}, false, std::nullopt},
                    RegisterCase{"Empty", {}, false, std::nullopt},
                    RegisterCase{"UnknownKeyCode", {52, 0x100}, false, std::nullopt},
                    RegisterCase{"PlainLetter", {0, 0}, false, std::nullopt},
                    RegisterCase{"CodeBeyondAnInt", {(std::int64_t(1) << 32) + 40, 0x900}, false, std::nullopt},
                    RegisterCase{"NegativeMask", {40, -1}, false, std::nullopt},
                    RegisterCase{"HeldByAnotherProgram", {3, 0x1200}, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Three combinations are set but two are held, because B asks for the one the global shortcut
// already has. The global one must be registered first for it to win.
TEST_F(HotKeys, AllAreRegisteredGlobalFirstReleasedForRecordingAndRegisteredAgain) {
    addPad("a", "A");
    addPad("b", "B");
    setCombo("", {40, 0x900});
    setCombo("A", {0, 0x100});
    setCombo("B", {40, 0x900}); // the global shortcut's: the global one keeps it
    coordinators.hotKeys.registerAllHotKeys();
    EXPECT_EQ(hotKeys.held.size(), 2u);
    EXPECT_TRUE(hotKeys.held.count(kGlobal));
    EXPECT_TRUE(hotKeys.held.count(kGlobal + "A"));
    EXPECT_TRUE(has("trackers.rebuild") && has("trackers.show"));

    coordinators.hotKeys.unregisterAllHotKeys();
    EXPECT_TRUE(hotKeys.held.empty());
    // Releasing empties the service but not the map. The conflict checks that follow rely on this:
    // {40, 0x900} is still reported as ours while nothing is held.
    EXPECT_EQ(coordinators.hotKeys.workspaceHotKeys().size(), 2u) << "remembered while released";
    EXPECT_EQ(coordinators.hotKeys.hotKeyConflict("B", {40, 0x900}), HotKeyConflict::heldByUs);
    // The same combination gives no conflict when the global shortcut itself asks, since the
    // asker's own entry is left out of the comparison.
    EXPECT_EQ(coordinators.hotKeys.hotKeyConflict("", {40, 0x900}), HotKeyConflict::none) << "its own combination";
    hotKeys.refused.insert(7);
    EXPECT_EQ(coordinators.hotKeys.hotKeyConflict("", {7, 0x100}), HotKeyConflict::heldElsewhere);

    // An empty combination drops A from the map at the next full registration. B still clashes
    // with the global shortcut, so one hotkey remains.
    setCombo("A", {});
    coordinators.hotKeys.registerAllHotKeys();
    EXPECT_EQ(hotKeys.held.size(), 1u);
    EXPECT_FALSE(coordinators.hotKeys.workspaceHotKeys().count("A"));
}

// ---------------------------------------------------------------- a hotkey fires

struct PressCase {
    const char* name;
    PadState state;
    const char* pressed; // workspace id, "" for the global shortcut
    MultiScreenBehavior behavior;
    const char* action;
    std::uint32_t screen;
};

struct HandleHotKey : HotKeys, testing::WithParamInterface<PressCase> {};

// A is focused and shown, the main screen is 11 and the mouse is on 22. These values differ so
// that the result tells which workspace and which screen the press has chosen.
TEST_P(HandleHotKey, SlidesInOutOrSwitches) {
    const auto& c = GetParam();
    auto a = addPad("a", "A");
    auto b = addPad("b", "B");
    a->shown_ = true;
    prefs.setCurrFocusedWorkspace("A");
    prefs.setMainState(c.state);
    prefs.setMultiScreenBehavior(c.behavior);
    coordinators.slides.setCurrMainScreen(11);
    screens.underMouse = 22;
    setCombo("", {40, 0x900});
    setCombo("B", {11, 0x900});
    setCombo("A", {0, 0x900});
    // Registration has to come after all three combinations are stored, as press can only fire an
    // id that the service holds.
    coordinators.hotKeys.registerAllHotKeys();
    log.clear();

    hotKeys.press(kGlobal + c.pressed);
    EXPECT_TRUE(has(c.action)) << testing::PrintToString(log);
    EXPECT_EQ(coordinators.slides.currMainScreen(), c.screen);
}

// Short names for the table: out is the minimized state and in the normal one. Likewise, screen
// here is a behavior and not a screen number.
constexpr auto out = PadState::Minimized, in = PadState::Normal;
constexpr auto mouse = MultiScreenBehavior::followMouse, screen = MultiScreenBehavior::followScreen;

// Following the mouse matters only while the pads are out: the main screen then becomes 22 before
// the slide in. With the pads in it stays 11, even when the row follows the mouse. With the pads
// in, pressing the focused workspace's own key slides out, while another workspace's key switches
// to it with a snap.
INSTANTIATE_TEST_SUITE_P(Table, HandleHotKey,
                         testing::Values(PressCase{"OutGlobalSlidesCurrentIn", out, "", screen, "a.slideIn", 11},
                                         PressCase{"OutWorkspaceShowsIt", out, "B", screen, "b.slideIn", 11},
                                         PressCase{"OutFollowingTheMouseMovesTheScreenFirst", out, "", mouse,
                                                   "a.slideIn", 22},
                                         PressCase{"InGlobalSlidesOut", in, "", mouse, "a.slide", 11},
                                         PressCase{"InFocusedWorkspaceSlidesOut", in, "A", screen, "a.slide", 11},
                                         PressCase{"InOtherWorkspaceSwitches", in, "B", mouse, "b.snap", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pad key commands

struct KeyCase {
    const char* name;
    std::uint32_t modifiers;
    const char* key;
    std::int64_t position; // before
    bool handled;
    // Independent of handled: the row for nine has no action and yet counts as used, so the key
    // would not be passed on as unhandled.
    const char* action; // a log entry, or "" for none
    std::int64_t positionAfter;
};

struct PadShortcutKeys : HotKeys, testing::WithParamInterface<KeyCase> {};

// The index page is added first but is not counted by the digits, so one means a and three means
// c. With b focused in the middle, next gives c and previous gives a, which keeps the two
// directions apart.
TEST_P(PadShortcutKeys, ActOnlyOnTheTable) {
    const auto& c = GetParam();
    addPad("i", kIndexPageID, true, kIndexPageID);
    addPad("a", "A");
    auto b = addPad("b", "B");
    addPad("c", "C");
    b->shown_ = true;
    prefs.setCurrFocusedWorkspace("B");
    prefs.setMainState(PadState::Normal);
    prefs.setMainPosition(PadPosition(c.position));
    log.clear();

    EXPECT_EQ(coordinators.hotKeys.handlePadShortcut(PadKeyEvent{c.modifiers, c.key}), c.handled);
    // Tests the first character, so "" selects the stricter branch, where the log must have no
    // entry at all.
    if (*c.action)
        EXPECT_TRUE(has(c.action)) << testing::PrintToString(log);
    else
        EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
    EXPECT_EQ(prefs.globalPrefs().mainPosition.rawValue, c.positionAfter);
}

// The arrow rows carry both flags on top of the pressed modifiers, and the match has to accept
// them there.
constexpr std::uint32_t arrow = kf::numericPad | kf::function;

// Row names say Ctrl for kf::command and Super for kf::control. An arrow pointing away from the
// pad's side moves it across and keeps top or bottom, as in 10 to 9 or 5 to 6; an arrow pointing
// to the side it is on slides it out and leaves the position alone.
INSTANTIATE_TEST_SUITE_P(
    Table, PadShortcutKeys,
    testing::Values(
        KeyCase{"CtrlOneShowsTheFirst", kf::command, "one", 6, true, "a.snap", 6},
        KeyCase{"CtrlThreeShowsTheThird", kf::command, "three", 6, true, "c.snap", 6},
        KeyCase{"CtrlNinePastTheEndDoesNothingButIsUsed", kf::command, "nine", 6, true, "", 6},
        KeyCase{"CtrlZeroIsNoCommand", kf::command, "zero", 6, false, "", 6},
        KeyCase{"CtrlNShowsTheIndexPage", kf::command, "n", 6, true, "i.snap", 6},
        KeyCase{"CtrlGraveNext", kf::command, "grave", 6, true, "c.snap", 6},
        KeyCase{"CtrlShiftLeftBracketPrevious", kf::command | kf::shift, "leftBracket", 6, true, "a.snap", 6},
        KeyCase{"CtrlShiftRightBracketNext", kf::command | kf::shift, "rightBracket", 6, true, "c.snap", 6},
        KeyCase{"CtrlShiftGravePrevious", kf::command | kf::shift, "grave", 6, true, "a.snap", 6},
        KeyCase{"SuperTabNext", kf::control, "tab", 6, true, "c.snap", 6},
        KeyCase{"SuperShiftTabPrevious", kf::control | kf::shift, "tab", 6, true, "a.snap", 6},
        KeyCase{"CapsLockDoesNotCount", kf::command | kf::capsLock, "one", 6, true, "a.snap", 6},
        KeyCase{"ExtraModifierIsNoMatch", kf::command | kf::option, "one", 6, false, "", 6},
        KeyCase{"CtrlBracketWithoutShiftIsNoMatch", kf::command, "rightBracket", 6, false, "", 6},
        KeyCase{"CtrlTabIsNotSuperTab", kf::command, "tab", 6, false, "", 6},
        KeyCase{"KeypadDigitIsNoDigit", kf::command | kf::numericPad, "keypad1", 6, false, "", 6},
        KeyCase{"CtrlRightOnTheRightSlidesOut", kf::command | arrow, "rightArrow", 6, true, "b.slide", 6},
        KeyCase{"CtrlRightOnTheLeftMovesRight", kf::command | arrow, "rightArrow", 5, true, "b.snap", 6},
        KeyCase{"CtrlAltRightTheSame", kf::command | kf::option | arrow, "rightArrow", 5, true, "b.snap", 6},
        KeyCase{"CtrlLeftOnTheRightMovesLeft", kf::command | arrow, "leftArrow", 10, true, "b.snap", 9},
        KeyCase{"CtrlLeftOnTheLeftSlidesOut", kf::command | arrow, "leftArrow", 5, true, "b.slide", 5},
        KeyCase{"RightWithoutCtrlIsNothing", arrow, "rightArrow", 6, false, "", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The same keys that act in the table must come back unhandled here, with neither a log entry nor
// a moved position. The test sets no position itself, so 6 is the fixture's starting value.
TEST_F(HotKeys, PadCommandsAreUnusedWhileThePadsAreOut) {
    addPad("a", "A");
    addPad("b", "B");
    prefs.setCurrFocusedWorkspace("A");
    prefs.setMainState(PadState::Minimized);
    log.clear();
    for (const char* key : {"one", "n", "grave"})
        EXPECT_FALSE(coordinators.hotKeys.handlePadShortcut(PadKeyEvent{kf::command, key})) << key;
    EXPECT_FALSE(coordinators.hotKeys.handlePadShortcut(PadKeyEvent{kf::command | arrow, "leftArrow"}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(prefs.globalPrefs().mainPosition.rawValue, 6);
}

} // namespace

namespace {

TEST_F(HotKeys, ClosingAWorkspaceFreesItsCombination) {
    addPad("a", "A");
    addPad("b", "B");
    setCombo("A", {0, 0x900});
    coordinators.hotKeys.registerAllHotKeys();
    ASSERT_TRUE(hotKeys.held.count(kGlobal + "A"));
    coordinators.workspaces.closeWorkspace("A");
    EXPECT_FALSE(hotKeys.held.count(kGlobal + "A"));
    // Conflicts are also reported for combinations that are remembered but released, so none here
    // shows that closing has cleared the map entry and not just the held hotkey.
    EXPECT_EQ(coordinators.hotKeys.hotKeyConflict("B", {0, 0x900}), HotKeyConflict::none);
}

} // namespace
