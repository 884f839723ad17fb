// The real program crashed with SIGTRAP under Xvfb: after the sixth quick crash in a row it stays down and the
// desktop is told; a launcher that left SIGCHLD ignored does not keep it from being started again; an address
// handed over by a launch made right after a crash, or while it is being started again, reaches the program that
// comes back, once; a crash while it quits does not undo the quit; and with TAV_NO_CRASH_RESTART it runs in the
// launched process, and a crash ends it.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>

#include <X11/keysym.h>

using namespace tav::test;

namespace {

// The signal the engine's abort ends the program with; the sanitizers take a SEGV for a report of their own and
// end the program with an exit code instead.
constexpr int kCrash = SIGTRAP;

// The process that holds the program's name on the session bus; 0 while none does.
pid_t nameHolder() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return 0;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
        g_variant_new("(s)", TAV_APP_ID), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(bus);
    guint32 pid = 0;
    if (reply) {
        g_variant_get(reply, "(u)", &pid);
        g_variant_unref(reply);
    }
    return pid_t(pid);
}

// The program is up in a process other than `before`: it holds its name.
bool upAgain(ProgramUnderTest& app, pid_t before, double seconds = 60) {
    return runUntil(
        [&] {
            const pid_t holder = nameHolder();
            return holder > 0 && holder != before && holder == app.pid();
        },
        seconds);
}

bool endedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

TEST(CrashRestart, AfterTheSixthQuickCrashInARowItStaysDownAndTheDesktopIsTold) {
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.start());
    ProgramUnderTest app;
    pid_t crashed = 0;
    for (int crash = 1; crash <= 6; ++crash) {
        ASSERT_TRUE(upAgain(app, crashed)) << "the program is not up before crash " << crash;
        crashed = app.pid();
        ASSERT_EQ(kill(crashed, kCrash), 0);
    }
    ASSERT_TRUE(app.waitExit(60)) << "started again after the sixth crash";
    EXPECT_TRUE(endedBy(app.status(), kCrash)) << "the launch ends as the program did: " << app.status();
    EXPECT_EQ(app.outputCount("it starts again"), 5);
    EXPECT_EQ(app.outputCount("Tavloren crashed 6 times in a row, each within 120 s of its start; it is not started "
                              "again"),
              1);

    int told = 0;
    for (const auto& note : notifications.received()) {
        if (note.summary != "Tavloren stopped after crashing repeatedly") continue;
        ++told;
        EXPECT_EQ(note.appName, "Tavloren");
        EXPECT_NE(note.body.find("It crashed 6 times in a row"), std::string::npos) << note.body;
        EXPECT_NE(note.body.find("start Tavloren again"), std::string::npos) << note.body;
        ASSERT_TRUE(note.hint("urgency"));
        EXPECT_EQ(g_variant_get_byte(note.hint("urgency").get()), 2) << "kept until it is closed";
    }
    EXPECT_EQ(told, 1) << "the desktop is told once, by the time the launch ended";
}

// The supervising process waited for a program the kernel had already reaped, and ended at its first crash.
TEST(CrashRestart, ALaunchThatLeftChildEndsIgnoredStillStartsItAgain) {
    ProgramUnderTest app({}, {}, {SIGCHLD});
    ASSERT_TRUE(upAgain(app, 0));
    const pid_t crashed = app.pid();
    ASSERT_NE(crashed, app.launchedPid()) << "the program runs in a child of the launched process";
    ASSERT_EQ(kill(crashed, kCrash), 0);
    EXPECT_TRUE(upAgain(app, crashed)) << "not started again; still running: " << app.running() << ", wait status "
                                       << app.status();
    EXPECT_EQ(app.outputCount("it starts again"), 1);
    EXPECT_TRUE(app.terminate());
}

// Every thread of the process has stopped: a signal sent before that may be taken by one still running.
bool stopped(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto after = line.rfind(')');
        if (after == std::string::npos || after + 2 >= line.size() || line[after + 2] != 'T') return false;
        ++count;
    }
    return count > 0;
}

// Sees, as a monitor of the session bus, a launch ask the instance holding the program's name the first thing
// it asks: for its actions (a launch that found the name held as it took it), or to open its address.
class ActionsAsked {
  public:
    ActionsAsked() {
        const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
        monitor_ =
            g_dbus_connection_new_for_address_sync(address,
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        if (!monitor_) return;
        g_dbus_connection_add_filter(
            monitor_,
            [](GDBusConnection*, GDBusMessage* message, gboolean, gpointer seen) -> GDBusMessage* {
                if (g_strcmp0(g_dbus_message_get_member(message), "DescribeAll") == 0 ||
                    g_strcmp0(g_dbus_message_get_member(message), "Open") == 0)
                    static_cast<std::atomic<bool>*>(seen)->store(true);
                return message;
            },
            &seen_, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            monitor_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
            "BecomeMonitor",
            g_variant_new_parsed(
                "([\"type='method_call',member='DescribeAll'\", \"type='method_call',member='Open'\"], @u 0)"),
            nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
        watching_ = reply != nullptr;
    }
    ~ActionsAsked() {
        if (monitor_) {
            g_dbus_connection_close_sync(monitor_, nullptr, nullptr);
            g_object_unref(monitor_);
        }
    }
    bool watching() const { return watching_; }
    bool seen() const { return seen_; }

  private:
    GDBusConnection* monitor_ = nullptr;
    bool watching_ = false;
    std::atomic<bool> seen_{false};
};

class LaunchAfterACrash : public testing::TestWithParam<int> {};

// A launch made in a restart's first moments reached the program that was going away and ended with "did not
// answer", though the program was back within a second. The crash ends the program only once the launch has
// asked it, as while its core is written: the program holds its name meanwhile and answers nothing.
TEST_P(LaunchAfterACrash, HandsItsAddressToTheProgramThatComesBackOnce) {
    ProgramUnderTest app;
    ASSERT_TRUE(upAgain(app, 0));
    ASSERT_TRUE(runUntil([] { return !storedPads().empty(); }, 30)) << "the first run stored its pads";
    const pid_t crashed = app.pid();
    ActionsAsked asked;
    ASSERT_TRUE(asked.watching());
    ASSERT_EQ(kill(crashed, SIGSTOP), 0);
    ASSERT_TRUE(runUntil([&] { return stopped(crashed); }, 10));
    ASSERT_EQ(kill(crashed, kCrash), 0) << "held until the program goes on";
    runFor(GetParam() / 1000.0);
    ProgramUnderTest launch({"tavloren://example.test/inbox"});
    const bool reached = runUntil([&] { return asked.seen(); }, 60);
    ASSERT_EQ(kill(crashed, SIGCONT), 0);
    ASSERT_TRUE(reached) << "the launch never asked the program that was going";

    ASSERT_TRUE(launch.waitExit(60)) << "the launch runs as the program itself";
    EXPECT_TRUE(launch.exitedCleanly()) << "wait status " << launch.status();
    EXPECT_EQ(launch.outputCount("did not answer"), 0);
    EXPECT_TRUE(upAgain(app, crashed)) << "the program came back";
    const auto stored = [] {
        int count = 0;
        for (const auto& pad : storedPads())
            count += pad["domainID"] == "example.test";
        return count;
    };
    EXPECT_TRUE(runUntil([&] { return stored() == 1; }, 30)) << "the address is stored";
    EXPECT_TRUE(app.terminate());
    EXPECT_EQ(stored(), 1) << "stored once";
}

INSTANTIATE_TEST_SUITE_P(MillisecondsAfter, LaunchAfterACrash, testing::Values(0, 150, 300),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

int storedTimes(const std::string& domainID) {
    int count = 0;
    for (const auto& pad : storedPads())
        count += pad["domainID"] == domainID;
    return count;
}

// A launch made after the crashed run let go of the name, before the program was started again, found the name
// free and ran as the program itself; the one started again then handed over to it and ended. The supervising
// process is held at that gap.
TEST(CrashRestart, ALaunchWhileTheProgramIsStartedAgainWaitsAndHandsOverToIt) {
    ProgramUnderTest app({}, {{"TAV_TEST_STOP_BEFORE_RESTART", "1"}});
    ASSERT_TRUE(upAgain(app, 0));
    ASSERT_TRUE(runUntil([] { return !storedPads().empty(); }, 30)) << "the first run stored its pads";
    const pid_t crashed = app.pid();
    ASSERT_EQ(kill(crashed, kCrash), 0);
    ASSERT_TRUE(runUntil([&] { return stopped(app.launchedPid()); }, 30)) << "held before the restart";
    ASSERT_TRUE(runUntil([] { return nameHolder() == 0; }, 30)) << "the crashed run's name is let go";

    ProgramUnderTest launch({"tavloren://example.test/inbox"});
    ASSERT_TRUE(runUntil(
        [&] { return launch.outputCount("this launch waits for it") > 0 || nameHolder() != 0 || !launch.running(); },
        60));
    EXPECT_EQ(nameHolder(), 0) << "the launch took the name while the program was being started again";
    ASSERT_EQ(kill(app.launchedPid(), SIGCONT), 0);

    ASSERT_TRUE(launch.waitExit(60)) << "the launch runs as the program itself";
    EXPECT_TRUE(launch.exitedCleanly()) << "wait status " << launch.status();
    EXPECT_TRUE(upAgain(app, crashed)) << "the program running is the one started again, under its supervisor";
    EXPECT_TRUE(runUntil([] { return storedTimes("example.test") == 1; }, 30)) << "the address is stored";
    EXPECT_TRUE(app.terminate());
    EXPECT_EQ(storedTimes("example.test"), 1) << "stored once";
}

// Quit from the tray menu, the program crashed the moment the quit had written the pads: the supervising process,
// which knew only of the end signals it passed on, started it again, and the quit was undone.
TEST(CrashRestart, ACrashWhileQuittingFromTheTrayMenuLeavesItQuit) {
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/"}, {"w2", "p2", "http://127.0.0.1:9/b"}}, "w1");
    ProgramUnderTest app({}, {{"TAV_TEST_STOP_AFTER_QUIT_SAVE", "1"}});
    ASSERT_TRUE(upAgain(app, 0));
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    const pid_t program = app.pid();

    // Up from nothing chosen is the menu's last item: Quit Tavloren.
    XTestDriver input;
    input.moveTo(600, 300);
    tray.callItem(tray.registrations().back(), "ContextMenu");
    ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the status item's menu shows";
    input.key(XK_Up);
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return stopped(program); }, 30)) << "the quit reached its save";
    const auto written = storedDocument("padInfos");
    ASSERT_TRUE(written) << "the quit wrote the pads";
    ASSERT_EQ(kill(program, kCrash), 0);
    ASSERT_EQ(kill(program, SIGCONT), 0);

    ASSERT_TRUE(app.waitExit(60)) << "started again after the quit";
    EXPECT_TRUE(endedBy(app.status(), kCrash)) << "the launch ends as the program did: " << app.status();
    EXPECT_EQ(app.outputCount("it starts again"), 0);
    EXPECT_EQ(app.outputCount("Tavloren crashed while quitting"), 1);
    EXPECT_TRUE(runUntil([] { return nameHolder() == 0; }, 10)) << "a program runs: " << nameHolder();
    EXPECT_EQ(storedDocument("padInfos"), written) << "the pads as the quit wrote them";
    std::set<std::string> pads;
    for (const auto& pad : storedPads())
        pads.insert(pad.value("padID", ""));
    EXPECT_TRUE(pads.count("p1") && pads.count("p2"));
}

TEST(CrashRestart, SwitchedOffItRunsInTheLaunchedProcessAndACrashEndsIt) {
    ProgramUnderTest app({}, {{"TAV_NO_CRASH_RESTART", "1"}});
    ASSERT_TRUE(runUntil([&] { return nameHolder() == app.launchedPid(); }, 60))
        << "the program runs in the launched process; the name is held by " << nameHolder();
    EXPECT_EQ(app.pid(), app.launchedPid()) << "a second process of the program runs";
    ASSERT_EQ(kill(app.launchedPid(), kCrash), 0);
    ASSERT_TRUE(app.waitExit(30));
    EXPECT_TRUE(endedBy(app.status(), kCrash)) << "wait status " << app.status();
    EXPECT_EQ(app.outputCount("it starts again"), 0);
}

} // namespace
