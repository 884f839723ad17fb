// The user-agent window's rules over a fake window whose fade ends when the test says: the text it shows,
// which keys store or cancel, what reaches the store, and where it opens.
#include "ui/panels/UserAgentWindowController.hpp"
#include "platform/ModifierFlags.hpp"
#include "state/Consts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using testing::ElementsAre;

namespace {

// Drives the controller through the events pointer it hands to a fake window, then reads back what
// it did to that window and what its store callback received. A test calls show, sends a key,
// click or focus loss, and ends the fade by hand with finishFade. Because the fade waits for that
// call, the time between closing and closed can be examined. The window's text is plain data, so
// assigning to shown stands for the user's typing.
struct FakeWindow final : UserAgentWindowView {
    void setEvents(UserAgentWindowEvents* e) override { events = e; }
    bool hasField() const override { return field; }
    std::string text() const override { return shown; }
    void setText(const std::string& t) override { shown = t; }
    std::optional<Rect> mainScreenFrame() const override { return screen; }
    void present(const Rect& frame) override {
        presented = frame;
        ++presents;
    }
    void fadeOut(std::function<void()> done) override { pendingFade = std::move(done); }
    // Takes the callback out and clears the member before calling it, so a callback that starts
    // another fade does not have its new callback wiped. Does nothing when no fade is pending.
    void finishFade() {
        auto done = std::move(pendingFade);
        pendingFade = nullptr;
        if (done) done();
    }

    // Belongs to the controller's side; the window does not own it.
    UserAgentWindowEvents* events = nullptr;
    bool field = true;
    std::string shown;
    std::optional<Rect> screen = Rect{0, 0, 1280, 800};
    Rect presented;
    int presents = 0;
    std::function<void()> pendingFade;
};

struct UserAgentWindowTest : testing::Test {
    // Owned by the controller through the unique_ptr below; this raw pointer is for looking in and
    // must not be deleted.
    FakeWindow* window = new FakeWindow;
    Rect mainFrame{100, 100, 400, 600};
    std::vector<std::string> stored;
    // Declared last because its arguments use the members above: they are built before it and
    // destroyed after it, so the references in the callbacks stay valid.
    UserAgentWindowController controller{
        std::unique_ptr<UserAgentWindowView>(window), [this] { return mainFrame; },
        [this](const std::string& ws, const std::string& agent) { stored.push_back(ws + ": " + agent); }};
};

// What is stored is the expanded text and not the name "Chrome", because storing takes whatever
// the field shows.
TEST_F(UserAgentWindowTest, ABuiltInNameShowsItsFullTextAndReturnStoresThatText) {
    controller.show("W", "Chrome");
    const std::string full = *Consts::userAgentString(UserAgent::Chrome);
    EXPECT_EQ(window->shown, full);
    EXPECT_TRUE(window->events->keyDown(0, "return"));
    EXPECT_THAT(stored, ElementsAre("W: " + full));
}

TEST_F(UserAgentWindowTest, ATypedTextShowsUnchanged) {
    controller.show("W", "Mozilla/5.0 Typed");
    EXPECT_EQ(window->shown, "Mozilla/5.0 Typed");
}

struct KeyCase {
    const char* name;
    std::uint32_t flags;
    const char* key;
    // Handled also means that the window starts to fade; Escape is handled without storing, so the
    // two flags are separate.
    bool handled;
    bool stores;
};

struct Keys : UserAgentWindowTest, testing::WithParamInterface<KeyCase> {};

// The fade is never finished here, so the stored count shows that storing happens at the key press
// and does not wait for the fade to end.
TEST_P(Keys, OnlyPlainReturnAndEscapeAreTaken) {
    controller.show("W", "typed");
    EXPECT_EQ(window->events->keyDown(GetParam().flags, GetParam().key), GetParam().handled);
    EXPECT_EQ(controller.fading(), GetParam().handled);
    EXPECT_EQ(stored.size(), GetParam().stores ? 1u : 0u);
}

// Any modifier flag spoils the match, even Caps Lock, and the keypad's Enter is a key of its own
// that is not taken.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(KeyCase{"Return", 0, "return", true, true}, KeyCase{"Escape", 0, "escape", true, false},
                    KeyCase{"ShiftReturn", ModifierFlags::kShift, "return", false, false},
                    KeyCase{"CommandEscape", ModifierFlags::kCommand, "escape", false, false},
                    KeyCase{"CapsLockReturn", ModifierFlags::kCapsLock, "return", false, false},
                    KeyCase{"KeypadEnter", ModifierFlags::kNumericPad, "keypadEnter", false, false},
                    KeyCase{"Letter", 0, "a", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserAgentWindowTest, CancelStoresNothingAndTheFocusLossDuringItsFadeStoresNothingEither) {
    controller.show("W", "typed");
    window->events->cancelClicked();
    // A closing window loses the focus as well. Without a check for the running fade, this event
    // would store the text the user has just cancelled.
    window->events->resignedKey();
    window->finishFade();
    EXPECT_TRUE(stored.empty());
    EXPECT_FALSE(controller.windowShown());
}

// Losing the focus counts as confirming, and the text is read from the field at that moment, not
// remembered from show.
TEST_F(UserAgentWindowTest, AClickElsewhereStoresTheTypedText) {
    controller.show("W", "Safari");
    window->shown = "Edited";
    window->events->resignedKey();
    EXPECT_THAT(stored, ElementsAre("W: Edited"));
}

TEST_F(UserAgentWindowTest, AnEmptyFieldStoresTheEmptyTextAndControlCharactersNeverReachTheStore) {
    controller.show("W", "typed");
    window->shown = "";
    window->events->updateClicked();
    // Needed before the next show, which would be ignored while the first fade runs.
    window->finishFade();
    controller.show("W", "typed");
    // The carriage return and line feed are removed and the rest is joined without a space, giving
    // AgentX-Injected: 1 on a single line.
    window->shown = "Agent\r\nX-Injected: 1";
    window->events->updateClicked();
    EXPECT_THAT(stored, ElementsAre("W: ", "W: AgentX-Injected: 1"));
}

// The second show is dropped, not queued: B is never shown until it is asked for again after the
// fade. Of the four calls, just the first and the last present the window, hence 2.
TEST_F(UserAgentWindowTest, ASecondShowWhileShownOrFadingKeepsTheFirstWorkspace) {
    controller.show("A", "typed");
    controller.show("B", "other");
    EXPECT_EQ(controller.workspaceID(), "A");
    EXPECT_EQ(window->shown, "typed");
    window->events->cancelClicked();
    controller.show("B", "other");
    EXPECT_EQ(controller.workspaceID(), "A");
    window->finishFade();
    controller.show("B", "other");
    EXPECT_EQ(controller.workspaceID(), "B");
    EXPECT_EQ(window->presents, 2);
}

// The window is 300 by 130. The main frame's centre is (300, 400), which gives 300 - 150 = 150 and
// 400 - 65 = 335. An empty main frame falls back to the screen's centre (640, 400), which gives
// 490 and the same 335.
TEST_F(UserAgentWindowTest, CentredOnTheMainFrameOrOnTheScreenWhileThatIsEmpty) {
    controller.show("W", "typed");
    EXPECT_EQ(window->presented, (Rect{150, 335, 300, 130}));
    EXPECT_EQ(UserAgentWindowController::frameFor({}, Rect{0, 0, 1280, 800}), (Rect{490, 335, 300, 130}));
}

TEST_F(UserAgentWindowTest, WithoutAFieldNothingOpens) {
    window->field = false;
    controller.show("W", "typed");
    EXPECT_FALSE(controller.windowShown());
    EXPECT_EQ(window->presents, 0);
}

} // namespace
