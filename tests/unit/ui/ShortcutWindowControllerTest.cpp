// The shortcut window's rules over a fake window and fake hotkeys: which keys record, clear or close, what
// is stored on closing, when hotkeys are let go and taken again, and refusals of combinations in use.
#include "unit/state/FakeRecipes.hpp"

#include "platform/ModifierFlags.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/panels/ShortcutWindowController.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// In a recorded combination kCommand gives 0x100, kShift 0x200 and kOption 0x800. The tests below
// expect sums of these, such as 0x300 for the first two.
constexpr std::uint32_t kCommand = ModifierFlags::kCommand, kShift = ModifierFlags::kShift,
                        kOption = ModifierFlags::kOption, kCaps = ModifierFlags::kCapsLock,
                        kPad = ModifierFlags::kNumericPad, kFn = ModifierFlags::kFunction;

// Keeps whatever the controller sets on it, for the tests to read, and gives them the events
// pointer through which they play the user.
struct FakeWindow final : ShortcutWindowView {
    void setEvents(ShortcutWindowEvents* e) override { events = e; }
    std::optional<Rect> mainScreenFrame() const override { return screen; }
    void present(const Rect& frame) override {
        presented = frame;
        ++presents;
    }
    // The fade stays pending until finishFade, so tests can look at what has already happened
    // while the window is still fading.
    void fadeOut(std::function<void()> done) override { pendingFade = std::move(done); }
    std::optional<HotKeyCombination> recorderValue() const override { return value; }
    void setRecorderValue(std::optional<HotKeyCombination> v) override { value = v; }
    void beginRecording() override { recording = true; }
    void endRecording() override { recording = false; }
    void showMessage(const std::string& text) override { message = text; }

    void finishFade() {
        // The callback is taken out and the member cleared before the call, so a new fade started
        // from inside it would not be wiped out. The explicit null is needed because a moved-from
        // std::function has no guaranteed value.
        auto done = std::move(pendingFade);
        pendingFade = nullptr;
        if (done) done();
    }

    ShortcutWindowEvents* events = nullptr;
    std::optional<Rect> screen = Rect{0, 0, 1280, 800};
    std::optional<Rect> presented;
    int presents = 0;
    std::function<void()> pendingFade;
    std::optional<HotKeyCombination> value;
    bool recording = false;
    std::string message;
};

// Logs each taking and letting go of the hotkeys, so a doubled call shows as well as a wrong final
// state.
struct FakeHotKeys final : ShortcutHotKeys {
    void registerAllHotKeys() override {
        registered = true;
        log.push_back("register");
    }
    void unregisterAllHotKeys() override {
        registered = false;
        log.push_back("unregister");
    }
    // Looks only at the key code; the workspace and the modifiers play no part. A test marks a key
    // as in use by putting its code into the map.
    HotKeyConflict hotKeyConflict(const std::string&, HotKeyCombination c) const override {
        auto it = conflicts.find(c.keyCode);
        return it == conflicts.end() ? HotKeyConflict::none : it->second;
    }
    // Starts as true, as if the hotkeys were held before the window opens.
    bool registered = true;
    std::vector<std::string> log;
    std::map<int, HotKeyConflict> conflicts;
};

struct ShortcutWindowTest : testing::Test {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    FakeHotKeys hotKeys;
    // Only observes the window; the controller owns it, so the pointer is good while the
    // controller lives.
    FakeWindow* window = nullptr;
    std::unique_ptr<ShortcutWindowController> controller;

    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        auto owned = std::make_unique<FakeWindow>();
        window = owned.get();
        controller = std::make_unique<ShortcutWindowController>(store, prefs, hotKeys, std::move(owned));
    }
    // Adds a main pad, which gives the workspace its preferences, and then stores the shortcut in
    // them. The list holds the key code and then the modifier mask; an empty list means no
    // shortcut.
    void addWorkspace(const std::string& id, std::vector<std::int64_t> combo = {}) {
        PadInfo pad;
        pad.padID = id + "-pad";
        pad.workspaceID = id;
        pad.domainID = "d.example";
        pad.isMainPad = true;
        store.addPad(pad);
        // This local copy hides the fixture's global preferences of the same name. It is read
        // without a check, so the pad must have been added first.
        auto prefs = *store.workspacePrefs(id);
        prefs.shortcutCombo = std::move(combo);
        store.setWorkspacePrefs(prefs);
    }
    static ShortcutKey key(std::uint32_t flags, int code, const char* name) { return {flags, code, name}; }
    // Goes in through the events the controller set on the window, the way a real key press would.
    void press(const ShortcutKey& k) { window->events->keyDown(k); }
};

// The "Ctrl" of the name is the kCommand flag here.
const ShortcutKey kCtrlShiftK{kCommand | kShift, 40, "k"};
const ShortcutKey kReturn{0, 36, "return"};
const ShortcutKey kEscape{0, 53, "escape"};

// ---------------------------------------------------------------- keys

struct KeyCase {
    const char* name;
    ShortcutKey key;
    std::optional<HotKeyCombination> recorded; // the recorder afterwards, from empty
    bool closes;
};

// Each row starts from an empty recorder, because no shortcut is stored in a fresh fixture.
struct KeysOnAnEmptyRecorder : ShortcutWindowTest, testing::WithParamInterface<KeyCase> {};

TEST_P(KeysOnAnEmptyRecorder, RecordCloseOrAreIgnored) {
    // The empty id stands for the global shortcut; any other id names a workspace.
    controller->show("");
    press(GetParam().key);
    EXPECT_EQ(window->value, GetParam().recorded);
    EXPECT_EQ(controller->fading(), GetParam().closes);
}

// A function key may stand alone, with mask 0, while a letter needs a modifier. Caps lock and the
// function flag never reach the mask. Key code 0 is a real key, "a", so an empty recorder has to
// be an empty optional and not a zero code. Return and Escape close only when bare: with caps lock
// Escape goes to the recorder, and the keypad's Enter is a different key.
INSTANTIATE_TEST_SUITE_P(
    Table, KeysOnAnEmptyRecorder,
    testing::Values(
        KeyCase{"CtrlShiftKRecords", kCtrlShiftK, HotKeyCombination{40, 0x300}, false},
        KeyCase{"F5AloneRecords", {kFn, 96, "f5"}, HotKeyCombination{96, 0}, false},
        KeyCase{"ShiftLetterRecords", {kShift, 0, "a"}, HotKeyCombination{0, 0x200}, false},
        KeyCase{"CapsLockNeverEntersTheMask", {kCommand | kCaps, 40, "k"}, HotKeyCombination{40, 0x100}, false},
        KeyCase{"ArrowAloneGoesToTheRecorderButIsNoShortcut", {kPad | kFn, 124, "rightArrow"}, std::nullopt, false},
        KeyCase{"KeypadEnterDoesNotClose", {kPad, 76, "keypadEnter"}, std::nullopt, false},
        KeyCase{"PlainLetterIsIgnored", {0, 40, "k"}, std::nullopt, false},
        KeyCase{"UnknownKeyIsIgnored", {kCommand, std::nullopt, ""}, std::nullopt, false},
        KeyCase{"EscapeWithCapsLockGoesToTheRecorder", {kCaps, 53, "escape"}, std::nullopt, false},
        KeyCase{"ReturnCloses", kReturn, std::nullopt, true},
        KeyCase{"EscapeOnEmptyCloses", kEscape, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortcutWindowTest, EscapeClearsFirstThenClosesAndStoresNoShortcut) {
    prefs.setShortcutCombo({40, 0x900});
    controller->show("");
    ASSERT_EQ(window->value, (HotKeyCombination{40, 0x900}));
    // The recorder holds a value, so the first Escape only empties it; the second finds it empty
    // and closes.
    press(kEscape);
    EXPECT_FALSE(window->value);
    EXPECT_TRUE(controller->windowShown());
    EXPECT_FALSE(controller->fading());
    press(kEscape);
    EXPECT_TRUE(controller->fading());
    // Closing with an empty recorder overwrites the earlier pair with an empty list, so this is
    // how a user removes a shortcut.
    EXPECT_TRUE(prefs.globalPrefs().shortcutCombo.empty());
}

TEST_F(ShortcutWindowTest, RecordThenReturnStoresThePairAndTakesTheHotKeysAgain) {
    controller->show("");
    EXPECT_FALSE(hotKeys.registered) << "let go while recording";
    EXPECT_TRUE(window->recording);
    press(kCtrlShiftK);
    // Recording a combination doesn't take the hotkeys back; only closing does.
    EXPECT_FALSE(hotKeys.registered);
    press(kReturn);
    EXPECT_EQ(prefs.globalPrefs().shortcutCombo, (std::vector<std::int64_t>{40, 0x300}));
    // The fade's callback hasn't run at this point, so the hotkeys work again without waiting for
    // the animation.
    EXPECT_TRUE(hotKeys.registered) << "before the fade ends";
    EXPECT_FALSE(window->recording);
    EXPECT_EQ(hotKeys.log, (std::vector<std::string>{"unregister", "register"}));
}

TEST_F(ShortcutWindowTest, LosingTheFocusStoresWhatTheRecorderHolds) {
    addWorkspace("A");
    controller->show("A");
    press({kCommand | kOption, 40, "k"});
    // No Return was pressed: losing the focus closes and stores in the same way. The mask is 0x100
    // for kCommand plus 0x800 for kOption.
    window->events->resignedKey();
    EXPECT_EQ(store.workspacePrefs("A")->shortcutCombo, (std::vector<std::int64_t>{40, 0x900}));
}

TEST_F(ShortcutWindowTest, ShowAndHideAreIgnoredWhileShownOrFading) {
    addWorkspace("A");
    controller->show("");
    // Ignored as a whole: neither the workspace nor the number of presentations changes.
    controller->show("A");
    EXPECT_EQ(controller->workspaceID(), "");
    EXPECT_EQ(window->presents, 1);
    controller->hide(true);
    controller->show("A");
    EXPECT_EQ(controller->workspaceID(), "") << "not even the id changes while fading";
    // A second hide during the fade must not store or register again; the log would then hold a
    // second "register".
    controller->hide(true);
    EXPECT_EQ(hotKeys.log, (std::vector<std::string>{"unregister", "register"}));
    // Only the end of the fade makes the window count as hidden, and after it show works again.
    window->finishFade();
    EXPECT_FALSE(controller->windowShown());
    controller->show("A");
    EXPECT_EQ(controller->workspaceID(), "A");
}

TEST_F(ShortcutWindowTest, AnotherWorkspacesRecordingNeverCarriesOver) {
    addWorkspace("A");
    addWorkspace("B");
    controller->show("A");
    press(kCtrlShiftK);
    press(kReturn);
    // Without this the window would still be fading and the next show would be ignored.
    window->finishFade();
    controller->show("B");
    // The fake still held A's combination, {40, 0x300}, so show has to overwrite it even when
    // there is nothing to show. Otherwise the Return below would store A's shortcut for B.
    EXPECT_FALSE(window->value) << "B has no shortcut";
    press(kReturn);
    EXPECT_TRUE(store.workspacePrefs("B")->shortcutCombo.empty());
}

TEST_F(ShortcutWindowTest, StoredCombinationThatIsNoShortcutShowsEmpty) {
    // The rows are a key without a mask, a key that isn't accepted even with a modifier, a letter
    // with no modifier, and a list of three numbers.
    for (const auto& combo : std::vector<std::vector<std::int64_t>>{{40}, {52, 0x100}, {40, 0}, {40, 0x900, 1}}) {
        prefs.setShortcutCombo(combo);
        // A valid value is put in first, so an empty recorder afterwards can only come from show.
        window->value = HotKeyCombination{1, 0x100};
        controller->show("");
        EXPECT_FALSE(window->value) << combo.size();
        controller->hide(false);
        // Each pass has to end its fade, or the next show would be ignored and the loop would test
        // nothing.
        window->finishFade();
    }
}

TEST_F(ShortcutWindowTest, WorkspaceWithoutPrefsStoresNothingButStillWritesTheDocument) {
    controller->show("gone");
    press(kCtrlShiftK);
    // Forgets the writes made so far, so the counts below cover only what closing causes.
    defaults.forgetWrites();
    press(kReturn);
    EXPECT_FALSE(store.workspacePrefs("gone"));
    // There are no preferences to hold the combination, yet the workspace document is written
    // once. The global document must stay untouched, since the window was opened for a workspace.
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 0);
}

TEST_F(ShortcutWindowTest, CombinationInUseIsRefusedWithAMessageAndTheEarlierOneStays) {
    prefs.setShortcutCombo({0, 0x900});
    // Key 40 is held by another program and key 11 by this one, so the two refusals can be told
    // apart by their texts.
    hotKeys.conflicts[40] = HotKeyConflict::heldElsewhere;
    hotKeys.conflicts[11] = HotKeyConflict::heldByUs;
    controller->show("");
    press(kCtrlShiftK);
    // A refused combination doesn't replace the recorder's value, so closing now would store the
    // earlier shortcut again.
    EXPECT_EQ(window->value, (HotKeyCombination{0, 0x900}));
    EXPECT_EQ(window->message, ShortcutWindowController::refusalText(HotKeyConflict::heldElsewhere));
    EXPECT_FALSE(window->message.empty());
    press({kCommand, 11, "b"});
    EXPECT_EQ(window->message, ShortcutWindowController::refusalText(HotKeyConflict::heldByUs));
    // Key 1 isn't in the conflict map, so it is accepted, replaces the earlier value and is what
    // Return stores.
    press({kCommand, 1, "s"});
    EXPECT_EQ(window->value, (HotKeyCombination{1, 0x100}));
    EXPECT_TRUE(window->message.empty()) << "a free combination clears the message";
    press(kReturn);
    EXPECT_EQ(prefs.globalPrefs().shortcutCombo, (std::vector<std::int64_t>{1, 0x100}));
}

// Rectangles are given as x, y, width and height.
struct FrameCase {
    Rect screen, frame;
};
struct WindowFrame : testing::TestWithParam<FrameCase> {};

TEST_P(WindowFrame, AtMost200AndFiftyLessThanTheScreenCentred) {
    EXPECT_EQ(ShortcutWindowController::frameOn(GetParam().screen), GetParam().frame);
}

// On a 1280 by 800 screen the 200 square starts at (1280 - 200) / 2 = 540 and (800 - 200) / 2 =
// 300. The second screen adds its own origin: 1280 + 860 = 2140 and -100 + 440 = 340. The third is
// too small for 200, so each side is 50 less than the screen's, 190 by 170, which leaves a margin
// of 25 all round.
INSTANTIATE_TEST_SUITE_P(Screens, WindowFrame,
                         testing::Values(FrameCase{{0, 0, 1280, 800}, {540, 300, 200, 200}},
                                         FrameCase{{1280, -100, 1920, 1080}, {2140, 340, 200, 200}},
                                         FrameCase{{0, 0, 240, 220}, {25, 25, 190, 170}}));

} // namespace
