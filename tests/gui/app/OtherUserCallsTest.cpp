// The real program on a session bus that admits every user (as a shared or system-wide bus may): calls to its
// objects from a process of another user ("nobody") are refused, whatever the method, while the program's
// own user is still served, second launches included; and a page's notes reach a notification server only
// when it is the user's own.
#include "state/RecordJson.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/TempDir.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tav::test;

namespace {

// Serves as the destination of the calls, the name nameOwned() waits for, and the name another
// user's connection takes first in OtherUsersInstance.
constexpr const char* kName = "app.tavloren.Tavloren";
constexpr const char* kPath = "/app/tavloren/Tavloren";
constexpr uid_t kNobody = 65534;

// A dbus-daemon of the test's own whose policy lets any user connect.
class OpenBus {
  public:
    // Writes the config, spawns the daemon and blocks until it has printed its address. A failed
    // spawn, or a daemon that exits without printing, leaves address_ empty, which the tests
    // assert on before going further.
    OpenBus() {
        writeFile(dir_.file("bus.conf"),
                  R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>)");
        const std::string config = "--config-file=" + dir_.file("bus.conf");
        // --nofork keeps the daemon in the spawned process, so pid_ is the one to signal at the
        // end. --print-address=1 sends the address to stdout, the pipe read below.
        const char* argv[] = {"dbus-daemon", config.c_str(), "--nofork", "--print-address=1", nullptr};
        gint out = -1;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                      &pid_, nullptr, &out, nullptr, nullptr))
            return;
        std::string line;
        char c = 0;
        // Stops at the newline instead of reading to end of file: the daemon keeps its stdout open
        // while it runs, so waiting for the end would block. A daemon that dies early gives a read
        // of 0 and ends the loop.
        while (read(out, &c, 1) == 1 && c != '\n')
            line += c;
        close(out);
        address_ = line;
    }
    ~OpenBus() {
        // pid_ is still -1 when the spawn failed, and kill(-1, ...) would signal every process
        // this user may signal, which for root is nearly the whole system.
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    const std::string& address() const { return address_; }

  private:
    // Holds bus.conf. As a member it is destroyed after the destructor's body, so the daemon has
    // been signalled before the directory object goes.
    TempDir dir_;
    GPid pid_ = -1;
    std::string address_;
};

// Opens a new private connection, not GLib's shared one, so a test can hold several with different
// users. The message-bus flag makes GDBus say Hello and get a unique name. Returns null on
// failure; the caller owns the reference.
GDBusConnection* connect(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(address.c_str(),
                                                  GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                  nullptr, nullptr, nullptr);
}

// The program owns its name on the bus: its objects are there.
bool nameOwned(GDBusConnection* bus) {
    // Asks the bus itself, so the program need not answer yet. An error or the two-second timeout
    // counts as not owned, which lets runUntil() poll again.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    // A "b" is written out as a gboolean, which is int-sized; a C++ bool here would be overrun.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

struct CallResult {
    // Stays -1 when gdbus could not be spawned or was ended by a signal. That also differs from 0,
    // so the refusal test checks the output text as well.
    int exitStatus = -1;
    std::string output;
};

// `gdbus call` run as `uid`, as another user's process would call.
CallResult callAs(uid_t uid, const std::string& address, const std::string& path, const std::string& method,
                  const std::string& args) {
    std::vector<std::string> words = {"gdbus",         "call", "--address", address, "--dest",    kName,
                                      "--object-path", path,   "--method",  method,  "--timeout", "10"};
    // One argument per word (no argument here holds a space).
    for (std::size_t start = 0; start < args.size();) {
        // Without min(), the last word's npos plus 1 would wrap to 0 and start the loop over. For
        // "0 0": end is 1, "0" is pushed, start becomes 2; then end is 3, "0" is pushed, start
        // becomes 4 and the loop ends. Empty args add no word.
        const std::size_t end = std::min(args.find(' ', start), args.size());
        if (end > start) words.push_back(args.substr(start, end - start));
        start = end + 1;
    }
    // Points into the strings of words, so words must not change from here until the spawn has
    // returned. No shell is involved: quotes in the arguments reach gdbus as GVariant text.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    // Runs in the child between fork and exec, so the test process keeps its own user. The plus
    // turns the lambda into the plain function pointer GLib takes.
    const auto becomeUser = +[](gpointer data) {
        const auto id = static_cast<uid_t>(GPOINTER_TO_UINT(data));
        // Groups go first and the uid last, because after setuid() the process may no longer
        // change its groups. A failure leaves with 99 instead of calling as the wrong user; its
        // output then lacks AccessDenied and the test fails.
        if (id != getuid() && (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0)) _exit(99);
    };
    CallResult result;
    if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, becomeUser, GUINT_TO_POINTER(uid), &out, &err,
                     &status, nullptr)) {
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // gdbus prints a reply to stdout and an error to stderr; joined, one search covers both.
        result.output = std::string(out ? out : "") + (err ? err : "");
    }
    g_free(out);
    g_free(err);
    return result;
}

// One call to try. The name becomes the test's suffix, so it may hold just letters, digits and
// underscores; args are split at spaces by callAs().
struct MethodCase {
    const char* name;
    const char* method;
    const char* args;
    const char* path = kPath;
};

// googletest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }

class OtherUserCalls : public testing::TestWithParam<MethodCase> {};

// Makes the same call twice against one running program, first as nobody and then as its own user.
// Each case has its own bus, tray and program.
TEST_P(OtherUserCalls, AreRefusedAndTheOwnUserIsStillServed) {
    ASSERT_EQ(getuid(), 0u) << "the test becomes another user, which takes root";
    OpenBus bus;
    ASSERT_FALSE(bus.address().empty()) << "the test's bus runs";
    GDBusConnection* mine = connect(bus.address());
    ASSERT_TRUE(mine);
    // A tray on the same bus, so the program's tray item is there to be called.
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    // Gets no address, so the variable must be set before it is made. It starts ahead of the
    // program, so there is a watcher to register with.
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    ProgramUnderTest app({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(app.started());
    // Called before the name is owned or the tray item is registered, gdbus would fail for another
    // reason than a refusal.
    ASSERT_TRUE(runUntil([&] { return nameOwned(mine); }, 40)) << "the program takes its name";
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 40)) << "the tray item registers";

    const CallResult other = callAs(kNobody, bus.address(), GetParam().path, GetParam().method, GetParam().args);
    EXPECT_NE(other.exitStatus, 0) << other.output;
    // A failed exit alone could be a timeout or the child's 99. The bus's policy allows every
    // send, so this error comes from the program.
    EXPECT_NE(other.output.find("AccessDenied"), std::string::npos) << other.output;

    // The exit status is not checked, since what matters here is that the call got past the user
    // check and found its object. This also shows that the refusal above was not for a path with
    // nothing behind it.
    const CallResult own = callAs(getuid(), bus.address(), GetParam().path, GetParam().method, GetParam().args);
    EXPECT_EQ(own.output.find("AccessDenied"), std::string::npos) << own.output;
    EXPECT_EQ(own.output.find("Object does not exist"), std::string::npos) << "the object is there: " << own.output;
    EXPECT_TRUE(app.running()) << "the refusals left the program running";
    g_object_unref(mine);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, OtherUserCalls,
    testing::Values(MethodCase{"Activate", "org.gtk.Application.Activate", "{}"},
                    MethodCase{"Open", "org.gtk.Application.Open", "['tavloren://example.test/'] '' {}"},
                    MethodCase{"LaunchOpen", "app.tavloren.Tavloren.Launch.Open", "['tavloren://example.test/'] {}"},
                    MethodCase{"DescribeActions", "org.gtk.Actions.DescribeAll", ""},
                    MethodCase{"FreedesktopActivate", "org.freedesktop.Application.Activate", "{}"},
                    MethodCase{"WorkspaceQuery", "app.tavloren.Tavloren.TimingSupport.FocusedWorkspaceTooltip", ""},
                    // The tray item and the toolkit's own objects live on the same connection.
                    MethodCase{"StatusItemActivate", "org.kde.StatusNotifierItem.Activate", "0 0",
                               "/StatusNotifierItem"},
                    MethodCase{"StatusItemProperty", "org.freedesktop.DBus.Properties.Get",
                               "org.kde.StatusNotifierItem Title", "/StatusNotifierItem"},
                    MethodCase{"ProfilerProperty", "org.freedesktop.DBus.Properties.Get",
                               "org.gnome.Sysprof3.Profiler Capabilities", "/org/gtk/Profiler"},
                    MethodCase{"ProfilerStop", "org.gnome.Sysprof3.Profiler.Stop", "", "/org/gtk/Profiler"},
                    MethodCase{"IntrospectTheTree", "org.freedesktop.DBus.Introspectable.Introspect", "", "/"}),
    [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// A connection of another user made inside the test: the bus takes the uid of the socket's peer at connect
// time, so only the connect runs as that user.
GDBusConnection* connectAs(uid_t uid, const std::string& address) {
    // Keeps the saved uid at 0, which is what permits the return to root below. The connect is
    // synchronous, so authentication is over by then and the bus goes on seeing the other uid.
    if (setresuid(uid, uid, 0) != 0) return nullptr;
    GDBusConnection* connection = connect(address);
    // Going on as the other user would falsify whatever runs later in this process, so the whole
    // run stops.
    if (setresuid(0, 0, 0) != 0) std::abort();
    return connection;
}

// Every method call that reaches the connection (its filter runs on GDBus's own thread).
struct SeenCalls {
    // Guards members, which the filter appends to on GDBus's thread while the test reads it on its
    // own.
    std::mutex mutex;
    std::vector<std::string> members;
};

// Nobody's connection takes the program's name first, so the program starts as a second launch
// facing a first instance of another user. The address on its command line must not reach that
// connection.
TEST(OtherUsersInstance, IsNotHandedASecondLaunchsAddress) {
    ASSERT_EQ(getuid(), 0u) << "the test becomes another user, which takes root";
    OpenBus bus;
    ASSERT_FALSE(bus.address().empty()) << "the test's bus runs";
    GDBusConnection* other = connectAs(kNobody, bus.address());
    ASSERT_TRUE(other);
    SeenCalls seen;
    g_dbus_connection_add_filter(
        other,
        +[](GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) -> GDBusMessage* {
            // Replies and signals, such as the bus's own NameAcquired, arrive here too and must
            // not count as calls from the launch.
            if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
                auto* calls = static_cast<SeenCalls*>(data);
                const std::lock_guard lock(calls->mutex);
                calls->members.push_back(g_dbus_message_get_member(message));
            }
            // Returning the message passes it on; null would drop it, and the replies the test
            // waits for with it.
            return message;
        },
        &seen, nullptr);
    // Flags of 0 leave out permission to be replaced, so the launch cannot take the name over. The
    // bus is new, so the name is free at this point.
    GVariant* reply = g_dbus_connection_call_sync(
        other, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", kName, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    ASSERT_TRUE(reply) << "the other user's process takes the program's name";
    g_variant_unref(reply);

    ProgramUnderTest app({"tavloren://private.example.test/"}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitExit(40)) << "the launch ends: it can neither hand over nor take the name";
    EXPECT_FALSE(app.exitedCleanly()) << "a launch that did nothing says so in its exit status";
    // A round trip on the other connection: whatever the launch sent it has arrived by now.
    GVariant* ping =
        g_dbus_connection_call_sync(other, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                                    "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (ping) g_variant_unref(ping);
    // The connection is still open and its thread may still append while the list is read.
    const std::lock_guard lock(seen.mutex);
    // googletest evaluates the streamed text just on failure, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(seen.members.empty()) << "the other user's process was called: " << seen.members.front();
    g_object_unref(other);
}

// Another user's process that calls again and again leaves a line and a count in the program's log, not a
// line per call.
TEST(OtherUsersCalls, AreLoggedOnceWithACount) {
    ASSERT_EQ(getuid(), 0u) << "the test becomes another user, which takes root";
    OpenBus bus;
    ASSERT_FALSE(bus.address().empty()) << "the test's bus runs";
    GDBusConnection* mine = connect(bus.address());
    ASSERT_TRUE(mine);
    ProgramUnderTest app({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return nameOwned(mine); }, 40)) << "the program takes its name";
    GDBusConnection* other = connectAs(kNobody, bus.address());
    ASSERT_TRUE(other);

    constexpr int kCalls = 100;
    int refused = 0;
    // Sends all 100 calls without waiting. The callbacks run from the main loop inside runUntil(),
    // on this thread, so a plain int is enough for the count.
    for (int i = 0; i < kCalls; ++i)
        g_dbus_connection_call(
            other, kName, kPath, "org.gtk.Application", "Activate", g_variant_new("(a{sv})", nullptr), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 20000, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                GError* error = nullptr;
                if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error))
                    g_variant_unref(reply);
                // A success or another error is not counted, so the total reaches 100 just when
                // every call was refused for its sender.
                if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED)) ++*static_cast<int*>(data);
                g_clear_error(&error);
            },
            &refused);
    ASSERT_TRUE(runUntil([&] { return refused == kCalls; }, 30)) << refused << " of the calls refused";
    // Waits for the summary, which may come after the last refusal.
    EXPECT_TRUE(runUntil([&] { return app.outputCount("Refused D-Bus calls from another user: ") == 1; }, 30))
        << "the count is logged";
    // 100 refusals must give one such line, where a line per call would give 100.
    EXPECT_EQ(app.outputCount("A D-Bus call from another user was refused"), 1);
    EXPECT_TRUE(app.running());
    g_object_unref(other);
    g_object_unref(mine);
}

// One workspace whose main pad shows the address.
void storeWorkspaceShowing(const std::string& address) {
    // Must run before the program starts. The pad, the group and the prefs share one workspaceID,
    // which is what ties the two stored documents together.
    tav::PadInfo pad;
    pad.padID = "PAD-NOTES-1";
    pad.domainID = "127.0.0.1";
    pad.workspaceID = "NOTES_4242";
    pad.isMainPad = true;
    pad.padURL = address;
    pad.padOrigURL = address;
    pad.padPosition = tav::PadPosition(6);
    pad.zoom = 1.0;
    tav::PadInfoMap pads;
    // The map's key repeats the record's own padID.
    pads.insert_or_assign(pad.padID, pad);
    writeStoredDocument("padInfos", tav::record_json::encodePadInfos(pads));
    tav::WorkspaceInfos infos;
    infos.workspaceGroups.push_back(tav::WorkspaceGroup{.workspaceID = pad.workspaceID});
    tav::WorkspacePrefs prefs;
    prefs.id = pad.workspaceID;
    infos.workspacePrefs.insert_or_assign(pad.workspaceID, prefs);
    writeStoredDocument("workspaceInfos", tav::record_json::encodeWorkspaceInfos(infos));
}

class NoteServerOwner : public testing::TestWithParam<uid_t> {};

// The server's connection is made as the user the case names; the bus takes its uid from that.
TEST_P(NoteServerOwner, GetsThePagesNotesOnlyWhenItIsTheUsersOwn) {
    ASSERT_EQ(getuid(), 0u) << "the test becomes another user, which takes root";
    // The program runs as this process's user, root, so the case with uid 0 is the user's own
    // server.
    const bool own = GetParam() == getuid();
    OpenBus bus;
    ASSERT_FALSE(bus.address().empty()) << "the test's bus runs";
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    // Changes the user just for the server's construction and keeps 0 as the saved uid for the way
    // back. With a parameter of 0 it changes nothing.
    ASSERT_EQ(setresuid(GetParam(), GetParam(), 0), 0);
    auto server = std::make_unique<FakeNotificationServer>();
    // Root again before the program is launched, so the server's uid is the one thing that differs
    // between the cases.
    ASSERT_EQ(setresuid(0, 0, 0), 0);
    ASSERT_TRUE(server->start());

    LoopbackServer web;
    // The page fetches this after dispatching its note, so a hit here means the note has been
    // raised.
    web.serve("/raised", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/notes", LoopbackServer::Response{.body = R"(<!DOCTYPE html><html><body>notes<script>
document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
    {name: "pushNotification", body: {id: "7", title: "Private", body: "from the page"}})}));
fetch("/raised");
</script></body></html>)"});
    storeWorkspaceShowing(web.url("/notes"));

    ProgramUnderTest app({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return web.hits("/raised") > 0; }, 60)) << "the page raised its note";
    if (own) {
        EXPECT_TRUE(runUntil([&] { return !server->received().empty(); }, 30)) << "the note reaches the server";
        return;
    }
    // Waiting for the log line first gives the check below its meaning: an empty list any earlier
    // could just mean the note was still on its way.
    EXPECT_TRUE(runUntil([&] { return app.outputCount("the notification server is another user's") == 1; }, 30))
        << "the note is held back, and the log says why";
    EXPECT_TRUE(server->received().empty()) << "the other user's server got the note";
}

INSTANTIATE_TEST_SUITE_P(Users, NoteServerOwner, testing::Values(uid_t(0), kNobody),
                         [](const testing::TestParamInfo<uid_t>& info) {
                             return std::string(info.param == 0 ? "OwnUser" : "OtherUser");
                         });

} // namespace
