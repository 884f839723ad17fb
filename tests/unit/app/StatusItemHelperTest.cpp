// The status item's clicks and lifetime against a recording item and slides, with the real stores and
// click-outside watch where a tray host's click meets them.
#include "AppFakes.hpp"

#include "app/status/StatusItemHelper.hpp"
#include "pads/WorkspaceSlides.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using Kind = StatusItemEvent::Kind;

namespace {

// Kept outside the fake item so that a test can still read the counts after the item is destroyed.
// The counts run across successive items: hiding and showing again ends with made at 2 and alive
// at 1.
struct ItemRecord {
    int made = 0;
    int alive = 0;
    int images = 0;
    unsigned pointerState = 0;
};

// Construction and destruction move the alive count, which is how the tests see when the helper
// really lets go of an item, as opposed to merely being told to.
class FakeStatusItem final : public StatusItem {
  public:
    explicit FakeStatusItem(ItemRecord& record) : record_(record) {
        ++record_.made;
        ++record_.alive;
    }
    ~FakeStatusItem() override { --record_.alive; }
    void setEventHandler(EventHandler handler) override { handler_ = std::move(handler); }
    void setImage(const Glib::RefPtr<Gdk::Pixbuf>&) override { ++record_.images; }
    unsigned pointerState() const override { return record_.pointerState; }
    // Plays the tray's part by calling the handler the helper installed. Without a handler the
    // event is dropped, so a helper that forgot to install one shows up as a missing action, not a
    // crash.
    void send(Kind kind, unsigned state = 0, bool outside = false) {
        if (handler_) handler_({.kind = kind, .state = state, .outsideClick = outside});
    }

  private:
    ItemRecord& record_;
    EventHandler handler_;
};

// The slides the item asks for, doing what the case sets.
class ScriptedSlides final : public WorkspaceSlides {
  public:
    // The two callbacks stay public and replaceable, so a fixture can swap them after the helper
    // has already taken its reference to this object.
    ScriptedSlides(std::function<void()> in, std::function<void()> out) : in(std::move(in)), out(std::move(out)) {}
    std::function<void()> in, out;
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override { in(); }
    void slideOut() override { out(); }
};

// Member order matters here. The helper is declared last because it is built from the members
// above it, and it is destroyed first, while the record that a dying fake item writes to still
// exists.
struct StatusItemFixture : CoordinatorsFixture {
    ItemRecord record;
    // Points at the newest item but does not own it. Once the helper has dropped that item the
    // pointer dangles until the factory makes another, so a test must not send through it in
    // between.
    FakeStatusItem* item = nullptr;
    std::vector<std::string> actions;
    // The callback the helper passed along with its last menu request. Calling it plays the menu
    // closing, which is what lets clicks work again.
    std::function<void()> closeMenu;
    // By default they only record; the toggle's direction comes from the stored state.
    ScriptedSlides slides{[this] { actions.push_back("slideIn"); }, [this] { actions.push_back("slideOut"); }};
    // Returning true reports that the menu is showing. The closed callback is kept, not run, so
    // the menu stays open until a test calls closeMenu.
    StatusItemHelper::MenuPopUp menu = [this](std::function<void()> closed) {
        actions.push_back("menu");
        closeMenu = std::move(closed);
        return true;
    };
    // The menu is passed through a small lambda and not as a copy of the member. A test that
    // assigns a new function to menu later therefore changes what the helper calls on the next
    // click.
    StatusItemHelper helper{scheduler,
                            prefs,
                            monitor,
                            slides,
                            [this](std::function<void()> closed) { return menu(std::move(closed)); },
                            [this] {
                                // The address is noted before ownership goes to the helper, since
                                // the tests have no other way to send events to the fake.
                                auto made = std::make_unique<FakeStatusItem>(record);
                                item = made.get();
                                return made;
                            }};
};

// ---------------------------------------------------------------- what a click does

struct ClickCase {
    const char* name;
    Kind kind;
    unsigned state;
    bool pressFirst; // a left press came before the event
    bool buttonHeld; // left button down when the press timer ends
    bool menuOpen;   // the item's menu is showing
    bool slidOut;    // the pads are out
    std::vector<std::string> expected;
};

constexpr unsigned alt = GDK_MOD1_MASK;

struct Clicks : testing::TestWithParam<ClickCase>, StatusItemFixture {};

// Arranges the stored state and the menu, sends the event, then lets the press time run out.
// Waiting matters for releases too: a press timer that survived its release would add a second
// action to the list or leave pressPending true.
TEST_P(Clicks, DecideBetweenToggleMenuAndNothing) {
    const auto& c = GetParam();
    helper.updateStatusItem();
    ASSERT_NE(item, nullptr);
    // Written straight into the store without sliding anything, because the toggle takes its
    // direction from the stored state: Minimized makes the next toggle a slideIn.
    if (c.slidOut) prefs.setMainState(PadState::Minimized);
    if (c.menuOpen) helper.showMenu();
    // Opening the menu above has already recorded "menu". Clearing here leaves only what the event
    // under test causes.
    actions.clear();
    // This is the pointer as asked when the press timer ends, separate from the state an event
    // carries. It decides whether an unreleased press was a long press or a click whose release
    // never arrived.
    record.pointerState = c.buttonHeld ? GDK_BUTTON1_MASK : 0;

    if (c.pressFirst) item->send(Kind::leftDown);
    item->send(c.kind, c.state);
    scheduler.advance(StatusItemHelper::pressSeconds + 0.1);
    EXPECT_EQ(actions, c.expected);
    EXPECT_FALSE(helper.pressPending());
}

// Alt alone opens the menu, and NumLock (MOD2) beside it is ignored, but Shift, CapsLock, Ctrl or
// Super beside Alt make it a toggle again. A press with no release is settled by the timer: button
// still down gives the menu, button up gives a toggle. Two presses in a row still give one menu.
// GDK reports the state from before an event, so a release may still carry the button 1 bit, and
// that bit must not change the outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    testing::Values(
        ClickCase{"ClickWhileInSlidesOut", Kind::leftUp, 0, true, false, false, false, {"slideOut"}},
        ClickCase{"ClickWhileOutSlidesIn", Kind::leftUp, 0, true, false, false, true, {"slideIn"}},
        ClickCase{
            "ReleaseBeforeTheTimerEndsToggles", Kind::leftUp, GDK_BUTTON1_MASK, true, true, false, false, {"slideOut"}},
        ClickCase{"HostClickWithoutPress", Kind::leftUp, 0, false, false, false, true, {"slideIn"}},
        ClickCase{"AltClickOpensTheMenu", Kind::leftUp, alt, true, false, false, false, {"menu"}},
        ClickCase{
            "AltWithNumLockOpensTheMenu", Kind::leftUp, alt | GDK_MOD2_MASK, false, false, false, false, {"menu"}},
        ClickCase{"AltShiftToggles", Kind::leftUp, alt | GDK_SHIFT_MASK, true, false, false, false, {"slideOut"}},
        ClickCase{"AltWithCapsLockToggles", Kind::leftUp, alt | GDK_LOCK_MASK, true, false, false, false, {"slideOut"}},
        ClickCase{"AltCtrlToggles", Kind::leftUp, alt | GDK_CONTROL_MASK, false, false, false, true, {"slideIn"}},
        ClickCase{"AltSuperToggles", Kind::leftUp, alt | GDK_MOD4_MASK, false, false, false, true, {"slideIn"}},
        ClickCase{"RightClickOpensTheMenu", Kind::rightUp, 0, false, false, false, false, {"menu"}},
        ClickCase{
            "RightClickWithShiftOpensTheMenu", Kind::rightUp, GDK_SHIFT_MASK, false, false, false, true, {"menu"}},
        ClickCase{"MenuRequestOpensTheMenu", Kind::menu, 0, false, false, false, false, {"menu"}},
        ClickCase{"PressHeldOpensTheMenu", Kind::leftDown, 0, false, true, false, false, {"menu"}},
        ClickCase{"AltPressHeldOpensTheMenu", Kind::leftDown, alt, false, true, false, false, {"menu"}},
        ClickCase{"PressReleasedUnseenToggles", Kind::leftDown, 0, false, false, false, true, {"slideIn"}},
        ClickCase{"SecondPressRestartsTheTimerOnce", Kind::leftDown, 0, true, true, false, false, {"menu"}},
        ClickCase{"ClickWhileMenuOpenDoesNothing", Kind::leftUp, 0, true, false, true, false, {}},
        ClickCase{"AltClickWhileMenuOpenDoesNothing", Kind::leftUp, alt, false, false, true, false, {}},
        ClickCase{"RightClickWhileMenuOpenDoesNothing", Kind::rightUp, 0, false, false, true, false, {}},
        ClickCase{"PressWhileMenuOpenDoesNothing", Kind::leftDown, 0, false, true, true, false, {}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

struct StatusItemHelperTest : testing::Test, StatusItemFixture {
    void SetUp() override { helper.updateStatusItem(); }
};

// The two steps straddle the limit: 0.49 s leaves the press pending, and 0.49 + 0.02 = 0.51 s has
// passed it.
TEST_F(StatusItemHelperTest, LongPressOpensTheMenuAtHalfASecondWhileTheButtonIsDown) {
    record.pointerState = GDK_BUTTON1_MASK;
    item->send(Kind::leftDown);
    scheduler.advance(0.49);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(helper.pressPending());
    scheduler.advance(0.02);
    EXPECT_EQ(actions, (std::vector<std::string>{"menu"}));
    EXPECT_TRUE(helper.menuAttached());

    // The release that ends the long press finds the menu open; once it closes, a click toggles again.
    item->send(Kind::leftUp, GDK_BUTTON1_MASK);
    EXPECT_EQ(actions.size(), 1u);
    // Until this call the helper counts the menu as open and swallows clicks, which is why the
    // release just before it added no action.
    closeMenu();
    EXPECT_FALSE(helper.menuAttached());
    item->send(Kind::leftUp);
    EXPECT_EQ(actions, (std::vector<std::string>{"menu", "slideOut"}));
}

// Here the closed callback runs inside the pop-up call, before it returns false. The helper must
// not mark the menu as attached after that, or the item would ignore clicks for good; the second
// right click proves it still answers.
TEST_F(StatusItemHelperTest, AMenuThatCouldNotShowLeavesTheItemUsable) {
    menu = [this](std::function<void()> closed) {
        actions.push_back("menu");
        closed();
        return false;
    };
    item->send(Kind::rightUp);
    EXPECT_FALSE(helper.menuAttached());
    item->send(Kind::rightUp);
    EXPECT_EQ(actions, (std::vector<std::string>{"menu", "menu"}));
}

// ---------------------------------------------------------------- making and dropping the item

TEST_F(StatusItemHelperTest, HidingRemovesTheItemOnTheNextTurnNotInsideTheCaller) {
    ASSERT_EQ(record.alive, 1);
    prefs.setHideStatusIcon(true);
    helper.updateStatusItem();
    EXPECT_EQ(record.alive, 1) << "the hiding menu item still runs inside the item's menu";
    EXPECT_NE(helper.statusItem(), nullptr);
    // Advancing by zero runs the work queued for the next turn without letting time pass, so it
    // separates a deferred removal from one made inside updateStatusItem.
    scheduler.advance(0);
    EXPECT_EQ(record.alive, 0);
    EXPECT_EQ(helper.statusItem(), nullptr);
}

TEST_F(StatusItemHelperTest, ASecondUpdateMakesNoSecondItem) {
    helper.updateStatusItem();
    scheduler.advance(0);
    EXPECT_EQ(record.made, 1);
    EXPECT_EQ(record.alive, 1);
}

// Making an item does not set its picture; that is left to a refresh. The handler, however, must
// be installed on each new item, and item now points at the second one.
TEST_F(StatusItemHelperTest, ShownAgainTheNewItemHasNoImageUntilTheNextRefresh) {
    prefs.setHideStatusIcon(true);
    helper.updateStatusItem();
    scheduler.advance(0);
    prefs.setHideStatusIcon(false);
    helper.updateStatusItem();
    EXPECT_EQ(record.made, 2);
    EXPECT_EQ(record.alive, 1);
    EXPECT_EQ(record.images, 0);
    // The new item answers clicks.
    item->send(Kind::leftUp);
    EXPECT_EQ(actions, (std::vector<std::string>{"slideOut"}));
}

// The removal is already queued when the icon is wanted again. By the time the queue runs, the
// earlier request must no longer count, or the shown setting would end up without an item.
TEST_F(StatusItemHelperTest, ShownAgainBeforeTheRemovalRanKeepsTheItem) {
    prefs.setHideStatusIcon(true);
    helper.updateStatusItem();
    prefs.setHideStatusIcon(false);
    helper.updateStatusItem();
    scheduler.advance(0);
    EXPECT_EQ(record.alive, 1);
    EXPECT_NE(helper.statusItem(), nullptr);
}

// The button is reported as held for the whole second, so a timer that outlived the removal would
// open a menu for an item that is gone.
TEST_F(StatusItemHelperTest, RemovalDropsAPendingPress) {
    record.pointerState = GDK_BUTTON1_MASK;
    item->send(Kind::leftDown);
    helper.removeStatusItem();
    scheduler.advance(1);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(helper.pressPending());
}

// ---------------------------------------------------------------- a tray host's click is an outside click

struct HostClick : testing::Test, StatusItemFixture {
    // Replaces the recording slides with the real coordinator, so a click and the click-outside
    // watch act on the same pads and the same stored state. It ends with the pads in and the watch
    // installed, which the cases below take for granted.
    void SetUp() override {
        slides.in = [this] {
            coordinators.slides.slideInCurrentWorkspace();
            // The fake pad does not store its slide-in as the real one does.
            if (std::find(log.begin(), log.end(), "a.slideIn") != log.end()) prefs.setMainState(PadState::Normal);
        };
        slides.out = [this] { coordinators.slides.slideOut(); };
        menu = [this](std::function<void()> closed) {
            closeMenu = std::move(closed);
            return true;
        };
        helper.updateStatusItem();
        addPad("a", "A");
        coordinators.slides.showWorkspace("A");
        scheduler.advance(1);
        // The slide-in callback above looks for "a.slideIn" in this log. Clearing it means that a
        // later match comes from a slide-in the test itself caused, not from this setup.
        log.clear();
        ASSERT_FALSE(slidOut());
        ASSERT_TRUE(monitor.isInstalled());
    }
    bool slidOut() const { return prefs.globalPrefs().mainState == PadState::Minimized; }
    // The press and release on the host's icon, as the global pointer watch sees them.
    void pressAndReleaseOnTheIcon() {
        pointer.send(GlobalPointerMonitor::Kind::LeftMouseDown, 5000);
        pointer.send(GlobalPointerMonitor::Kind::LeftMouseUp, 5080);
    }
};

// One distance between the release and the host's late report of the same click, with the state
// the pads must end in.
struct ActivateDelay {
    const char* name;
    double afterRelease; // seconds from the release to the host's Activate
    bool expectedOut;
};

struct HostClickTiming : HostClick, testing::WithParamInterface<ActivateDelay> {};

// One physical click arrives twice: first through the pointer watch, then as the host's event
// flagged as an outside click. The two must add up to a single slide-out, whichever acts first.
TEST_P(HostClickTiming, OneClickWhileInSlidesOutOnce) {
    const auto& c = GetParam();
    pressAndReleaseOnTheIcon();
    scheduler.advance(c.afterRelease);
    item->send(Kind::leftUp, 0, true);
    EXPECT_FALSE(monitor.hasLoseFocusTimer());
    // Lets anything still scheduled run before looking, so a second slide that was only delayed
    // would also be caught.
    scheduler.advance(1);
    EXPECT_EQ(slidOut(), c.expectedOut);
}

// The watch slides the pads out 0.02 s after the release. The rows at 0.31 and 0.33 s, which are
// 0.29 and 0.31 s after that slide-out, bracket the moment when a host click stops being taken for
// the one that caused it.
INSTANTIATE_TEST_SUITE_P(Cases, HostClickTiming,
                         testing::Values(
                             // Before the watch's 0.02 s: its slide-out is cancelled, the click slides out.
                             ActivateDelay{"BeforeTheLoseFocusTimer", 0.01, true},
                             // After it: the pads are already out from this same click and stay out.
                             ActivateDelay{"JustAfterTheLoseFocusSlideOut", 0.05, true},
                             ActivateDelay{"LateButInsideTheWindow", 0.31, true},
                             // Long after: a click of its own, which slides the pads in.
                             ActivateDelay{"AfterTheWindow", 0.33, false}),
                         [](const testing::TestParamInfo<ActivateDelay>& info) { return info.param.name; });

// The first click slides the pads out through the watch alone. The host's event comes about a
// second later, well past the window, so it counts as a new click and toggles them in.
TEST_F(HostClick, ClickWhileOutSlidesIn) {
    pressAndReleaseOnTheIcon();
    scheduler.advance(0.05);
    ASSERT_TRUE(slidOut());
    scheduler.advance(1);
    item->send(Kind::leftUp, 0, true);
    EXPECT_FALSE(slidOut());
}

// Same timing as the 0.05 s row of the table, but the event is not flagged as an outside click.
// The window is then not consulted and the pads slide straight back in.
TEST_F(HostClick, OurOwnIconIsNoOutsideClickAndIgnoresTheWindow) {
    pressAndReleaseOnTheIcon();
    scheduler.advance(0.05);
    ASSERT_TRUE(slidOut());
    item->send(Kind::leftUp);
    EXPECT_FALSE(slidOut());
}

// The watch has to stay paused for as long as the menu is open, however long that is, or
// dismissing the menu with a click elsewhere would also slide the pads out. The last click repeats
// the same press after closing and does slide them out, which shows the watch was resumed.
TEST_F(HostClick, MenuPausesTheOutsideWatchUntilItCloses) {
    item->send(Kind::rightUp, 0, true);
    ASSERT_TRUE(closeMenu);
    EXPECT_TRUE(monitor.isPaused());
    scheduler.advance(10);
    pressAndReleaseOnTheIcon(); // the click that dismisses the menu, elsewhere
    scheduler.advance(1);
    EXPECT_FALSE(slidOut());
    closeMenu();
    EXPECT_FALSE(monitor.isPaused());
    pressAndReleaseOnTheIcon();
    scheduler.advance(1);
    EXPECT_TRUE(slidOut());
}

} // namespace
