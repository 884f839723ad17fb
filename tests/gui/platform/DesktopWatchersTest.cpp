// The desktop and sleep watchers against real peers: the root window's _NET_CURRENT_DESKTOP written by
// another X client under Xvfb, and a login manager written here on the test's private bus.
#include "platform/CurrentDesktopWatcher.hpp"
#include "platform/SystemSleepWatcher.hpp"
#include "platform/X11EventConnection.hpp"
#include "support/BusPeer.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace tav;
using namespace tav::test;

namespace {

// Writes the property as a window manager (or anyone else) would.
class DesktopWriter {
  public:
    DesktopWriter() : display_(XOpenDisplay(nullptr)) {}
    ~DesktopWriter() { XCloseDisplay(display_); }
    void write(long desktop) {
        const Atom atom = XInternAtom(display_, "_NET_CURRENT_DESKTOP", False);
        XChangeProperty(display_, DefaultRootWindow(display_), atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&desktop), 1);
        XFlush(display_);
    }

  private:
    Display* display_;
};

TEST(CurrentDesktopWatcher, EveryNewValueIsOneChangeAndTheSameValueAgainIsNone) {
    X11EventConnection connection;
    ASSERT_TRUE(connection.isOpen());
    CurrentDesktopWatcher watcher(connection);
    std::vector<long> seen;
    watcher.start([&] { seen.push_back(watcher.currentDesktop().value_or(-1)); });
    DesktopWriter writer;

    const long first = watcher.currentDesktop().value_or(0);
    writer.write(first + 2);
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }, 5));
    writer.write(first + 2);
    writer.write(first + 3);
    // The writes arrive in order: once the last is seen, the repeated one has been passed over.
    ASSERT_TRUE(runUntil([&] { return watcher.currentDesktop() == first + 3; }, 5));
    EXPECT_EQ(seen, (std::vector<long>{first + 2, first + 3}));
}

TEST(CurrentDesktopWatcher, AStoppedWatcherTellsNothing) {
    X11EventConnection connection;
    CurrentDesktopWatcher stopped(connection), running(connection);
    int stoppedChanges = 0;
    stopped.start([&] { ++stoppedChanges; });
    running.start([] {});
    stopped.stop();
    DesktopWriter writer;
    writer.write(running.currentDesktop().value_or(0) + 1);
    const long expected = running.currentDesktop().value_or(0) + 1;
    ASSERT_TRUE(runUntil([&] { return running.currentDesktop() == expected; }, 5));
    EXPECT_EQ(stoppedChanges, 0);
}

class SleepingLogind final : public BusPeer {
  public:
    ~SleepingLogind() override { stop(); }
    bool start() {
        exportObject("/org/freedesktop/login1", R"(<node><interface name="org.freedesktop.login1.Manager">
            <signal name="PrepareForSleep"><arg type="b"/></signal></interface></node>)");
        return ownName("org.freedesktop.login1");
    }
    void prepareForSleep(bool goingToSleep) {
        emitSignal("", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                   g_variant_new("(b)", goingToSleep));
    }

  protected:
    GVariant* onCall(const std::string&, const std::string&, const std::string&, GVariant*) override { return nullptr; }
};

std::string sessionBusAddress() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    std::string result = address ? address : "";
    g_free(address);
    return result;
}

TEST(SystemSleepWatcher, WakingIsToldOverTheBus) {
    SleepingLogind logind;
    ASSERT_TRUE(logind.start());
    SystemSleepWatcher watcher(sessionBusAddress());
    int wakes = 0;
    watcher.start([&] { ++wakes; });
    ASSERT_TRUE(runUntil([&] { return watcher.subscribed(); }, 5));

    // The subscription reaches the bus on its own connection: ask until one wake gets through.
    ASSERT_TRUE(runUntil(
        [&] {
            logind.prepareForSleep(false);
            return runUntil([&] { return wakes > 0; }, 0.5);
        },
        10));
}

TEST(SystemSleepWatcher, WithoutABusNothingFiresAndNothingBreaks) {
    SystemSleepWatcher watcher(std::string("unix:path=/nonexistent/tavloren-test-bus"));
    int wakes = 0;
    watcher.start([&] { ++wakes; });
    runFor(0.3);
    EXPECT_FALSE(watcher.subscribed());
    EXPECT_EQ(wakes, 0);
}

} // namespace
