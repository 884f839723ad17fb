// Global hotkeys against a real X server: keys pressed through XTest reach the handler exactly once, locks
// or not, and grabs held by another X client are refused without leaving half a grab behind.
#include "platform/X11EventConnection.hpp"
#include "platform/X11HotKeyService.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using tav::HotKeyCombination;
using tav::X11EventConnection;
using tav::X11HotKeyService;
using namespace tav::test;

namespace {

constexpr HotKeyCombination kCommandOptionK{40, 0x100 | 0x800}; // Ctrl+Alt+K
constexpr HotKeyCombination kControlShiftF{3, 0x1000 | 0x200};  // Super+Shift+F

// In these names Command is pressed as Control and Option as Alt, matching the modifier bits 0x100
// and 0x800.
void pressCommandOptionK(XTestDriver& driver) { driver.key(XK_k, {XK_Control_L, XK_Alt_L}); }

// Another X client, grabbing keys on the same root window.
class OtherClient {
  public:
    // A connection of its own makes this a different client to the X server, which refuses a grab
    // only when another client holds it.
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    // Closing the connection also releases the grabs made through it.
    ~OtherClient() { XCloseDisplay(display_); }

    // True when the server granted every grab.
    bool grab(KeySym keysym, unsigned modifiers, std::initializer_list<unsigned> locks) {
        // XGrabKey reports nothing itself; a conflict comes back later as an error event. The flag
        // is cleared first so that a refusal from an earlier call is not counted again.
        failed_ = false;
        // Xlib has one error handler for the whole process and passes it no user data, so the
        // lambda captures nothing and reports through a static member. The previous handler must
        // be put back afterwards.
        auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            failed_ = true;
            return 0;
        });
        // X matches modifiers exactly, so a key that should work under any lock state needs a grab
        // for each combination of locks. Grabs that were granted stay in place even if another in
        // the list is refused.
        for (unsigned lock : locks)
            XGrabKey(display_, XKeysymToKeycode(display_, keysym), modifiers | lock, DefaultRootWindow(display_), False,
                     GrabModeAsync, GrabModeAsync);
        // Waits until the server has handled the grabs and any errors have been delivered.
        // Restoring the handler before this would send those errors to the wrong one.
        XSync(display_, False);
        XSetErrorHandler(previous);
        return !failed_;
    }
    // Num Lock has no fixed modifier bit in X, unlike Caps Lock with LockMask, so the keymap is
    // asked.
    unsigned numLock() { return XkbKeysymToModifiers(display_, XK_Num_Lock); }

  private:
    Display* display_;
    static inline bool failed_ = false;
};

} // namespace

struct LockCase {
    // Becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    bool capsLock;
    bool numLock;
};

class HotKeyWithLocks : public testing::TestWithParam<LockCase> {};

TEST_P(HotKeyWithLocks, FiresOnceOnTheMainLoop) {
    XTestDriver driver;
    if (GetParam().capsLock) driver.key(XK_Caps_Lock);
    if (GetParam().numLock) driver.key(XK_Num_Lock);

    X11EventConnection connection;
    // The service refers to the connection, so the connection is declared first and is destroyed
    // last.
    X11HotKeyService service{connection};
    int fired = 0;
    ASSERT_TRUE(service.registerHotKey("TavlorenHotKey_", kCommandOptionK, [&] { ++fired; }));
    // Zero stands for "no hotkey event so far"; after the press it must have changed.
    EXPECT_EQ(service.lastEventTime(), 0u);
    pressCommandOptionK(driver);
    ASSERT_TRUE(runUntil([&] { return fired > 0; }, 5));
    // Time for a duplicate to arrive, for example if one press matched more than one of the lock
    // variants.
    runFor(0.3);
    EXPECT_EQ(fired, 1);
    EXPECT_NE(service.lastEventTime(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Locks, HotKeyWithLocks,
                         testing::Values(LockCase{"None", false, false}, LockCase{"CapsLock", true, false},
                                         LockCase{"NumLock", false, true}, LockCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HotKeyService, HeldCombinationFiresOncePerPhysicalPress) {
    X11EventConnection connection;
    X11HotKeyService service{connection};
    int fired = 0;
    ASSERT_TRUE(service.registerHotKey("held", kCommandOptionK, [&] { ++fired; }));

    Display* keyboard = XOpenDisplay(nullptr);
    // Down and up are sent separately so that the key can stay held. XSync pushes the event out at
    // once instead of leaving it in Xlib's buffer.
    auto key = [&](KeySym keysym, bool down) {
        XTestFakeKeyEvent(keyboard, XKeysymToKeycode(keyboard, keysym), down, CurrentTime);
        XSync(keyboard, False);
    };
    // The server repeats the held key about twenty times in this second.
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_k, true);
    runFor(1.2);
    key(XK_k, false);
    runFor(0.2);
    EXPECT_EQ(fired, 1);

    // A real release must end the suppression of repeats, so this new press counts again and takes
    // the total to 2.
    key(XK_k, true);
    key(XK_k, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    ASSERT_TRUE(runUntil([&] { return fired == 2; }, 5));
    XCloseDisplay(keyboard);
}

TEST(HotKeyService, SuperIsControlAndOtherCombinationsStayQuiet) {
    XTestDriver driver;
    X11EventConnection connection;
    X11HotKeyService service{connection};
    int control = 0, command = 0;
    ASSERT_TRUE(service.registerHotKey("control", kControlShiftF, [&] { ++control; }));
    ASSERT_TRUE(service.registerHotKey("command", kCommandOptionK, [&] { ++command; }));
    // Super is pressed, not Control: the 0x1000 bit in kControlShiftF maps to Super here.
    driver.key(XK_f, {XK_Super_L, XK_Shift_L});
    ASSERT_TRUE(runUntil([&] { return control == 1; }, 5));
    // Neither a missing nor an extra modifier matches.
    driver.key(XK_k, {XK_Control_L});
    driver.key(XK_k, {XK_Control_L, XK_Alt_L, XK_Shift_L});
    runFor(0.3);
    EXPECT_EQ(command, 0);
    EXPECT_EQ(control, 1);
}

TEST(HotKeyService, CombinationHeldByAnotherProgramIsRefusedAndLeavesNothingGrabbed) {
    OtherClient other;
    // The other program holds only the CapsLock variant; ours would get the other three.
    ASSERT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask, {LockMask}));

    X11EventConnection connection;
    X11HotKeyService service{connection};
    int fired = 0;
    // One refused variant out of four must fail the whole registration, or the hotkey would work
    // only under some lock states.
    EXPECT_FALSE(service.registerHotKey("TavlorenHotKey_", kCommandOptionK, [&] { ++fired; }));

    const unsigned numLock = other.numLock();
    // The other client can take the remaining three variants only if our service has released
    // whatever it got before the refusal.
    EXPECT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask, {0u, numLock, LockMask | numLock}))
        << "a refused registration kept some of its grabs";
    XTestDriver driver;
    pressCommandOptionK(driver);
    runFor(0.3);
    EXPECT_EQ(fired, 0);
}

TEST(HotKeyService, CombinationHeldByOurselvesIsRefusedUntilReleased) {
    X11EventConnection connection;
    X11HotKeyService service{connection};
    int first = 0, second = 0;
    ASSERT_TRUE(service.registerHotKey("TavlorenHotKey_", kCommandOptionK, [&] { ++first; }));
    // The X server does not refuse a second grab from the client that already holds it, so on one
    // connection this refusal has to come from the service's own records.
    EXPECT_FALSE(service.registerHotKey("TavlorenHotKey_B", kCommandOptionK, [&] { ++second; }));

    XTestDriver driver;
    pressCommandOptionK(driver);
    ASSERT_TRUE(runUntil([&] { return first == 1; }, 5));
    EXPECT_EQ(second, 0);

    service.unregisterHotKey("TavlorenHotKey_");
    // Succeeds directly after the release, without running the main loop in between.
    ASSERT_TRUE(service.registerHotKey("TavlorenHotKey_B", kCommandOptionK, [&] { ++second; }));
    pressCommandOptionK(driver);
    ASSERT_TRUE(runUntil([&] { return second == 1; }, 5));
    EXPECT_EQ(first, 1);
}

TEST(HotKeyService, UnregisteredOrReplacedHotKeyFreesItsGrab) {
    X11EventConnection connection;
    X11HotKeyService service{connection};
    int fired = 0;
    ASSERT_TRUE(service.registerHotKey("a", kCommandOptionK, [&] { ++fired; }));
    // Registering the identifier again replaces its combination.
    ASSERT_TRUE(service.registerHotKey("a", kControlShiftF, [&] { fired += 10; }));
    OtherClient other;
    const unsigned numLock = other.numLock();
    // That another client obtains all four lock variants proves that the replaced combination was
    // ungrabbed completely.
    EXPECT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask, {0u, LockMask, numLock, LockMask | numLock}));

    service.unregisterHotKey("a");
    EXPECT_TRUE(other.grab(XK_f, Mod4Mask | ShiftMask, {0u, LockMask, numLock, LockMask | numLock}));
    XTestDriver driver;
    driver.key(XK_f, {XK_Super_L, XK_Shift_L});
    // The other client now holds both combinations, so a count above 0 would mean a handler
    // outlived its registration.
    runFor(0.3);
    EXPECT_EQ(fired, 0);
}

TEST(HotKeyService, HandlerMayUnregisterItself) {
    X11EventConnection connection;
    X11HotKeyService service{connection};
    int fired = 0;
    ASSERT_TRUE(service.registerHotKey("once", kCommandOptionK, [&] {
        ++fired;
        // Removes the entry whose handler is running at this moment. The service must therefore
        // keep the closure alive until the call returns and not use the entry afterwards.
        service.unregisterHotKey("once");
    }));
    XTestDriver driver;
    pressCommandOptionK(driver);
    ASSERT_TRUE(runUntil([&] { return fired == 1; }, 5));
    pressCommandOptionK(driver);
    runFor(0.3);
    EXPECT_EQ(fired, 1);
}

TEST(HotKeyService, AvailabilityIsAskedWithoutKeepingTheGrab) {
    X11EventConnection connection;
    X11HotKeyService service{connection};
    // The answer has to cover the lock variants too; the other client's four grabs below show that
    // none stayed with us.
    EXPECT_TRUE(service.isAvailable(kCommandOptionK));
    OtherClient other;
    const unsigned numLock = other.numLock();
    EXPECT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask, {0u, LockMask, numLock, LockMask | numLock}))
        << "asking left a grab behind";
    EXPECT_FALSE(service.isAvailable(kCommandOptionK)) << "another program holds it now";
    EXPECT_FALSE(service.registerHotKey("TavlorenHotKey_", kCommandOptionK, [] {}));

    ASSERT_TRUE(service.registerHotKey("TavlorenHotKey_", kControlShiftF, [] {}));
    EXPECT_FALSE(service.isAvailable(kControlShiftF)) << "one of ours holds it";
    EXPECT_FALSE(service.isAvailable({0, 0})) << "a plain letter is no shortcut";
}
