// The engine's calls to the notification server, made here as the engine makes them (a proxy on the process's
// shared session connection), on the test's private bus with a notification server written here: what the
// program answers itself, what it hands on, and what still reaches the server.
#include "platform/EngineNotificationBus.hpp"
#include "platform/GOwned.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>

using namespace tav;
using namespace tav::test;

namespace {

// Both names are the published ones of the desktop notification service. The proxy and the direct
// call from the peer use the same pair, so a call is turned back or refused for who sends it and
// where it goes, not for its path or interface.
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// Gives an empty holder when the proxy cannot be made, because no error is asked for, so tests
// check it before relying on it. G_BUS_TYPE_SESSION makes GIO use the connection shared by the
// whole process, which is what puts these calls where the bus object under test can see them.
// Property loading is turned off so that creating the proxy asks the server for nothing.
GRef<GDBusProxy> engineProxy() {
    return GRef<GDBusProxy>::adopt(
        g_dbus_proxy_new_for_bus_sync(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES, nullptr,
                                      FakeNotificationServer::busName, kPath, kInterface, nullptr, nullptr));
}

// Returns a floating variant that the D-Bus call it is passed to takes over, so each call needs a
// freshly built one. g_variant_new also uses up both builders. Actions travel as pairs of key and
// label, so the two strings added here are one action, and the last -1 leaves the expiry to the
// server.
GVariant* notifyArguments(const std::string& title, const std::string& body, std::uint32_t replaces) {
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "Acknowledge");
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    return g_variant_new("(susssasa{sv}i)", "tavloren", replaces, "", title.c_str(), body.c_str(), &actions, &hints,
                         -1);
}

// The engine's Notify, sent without waiting; the number comes back into `answered`.
void notify(GDBusProxy* proxy, GVariant* arguments, std::optional<std::uint32_t>& answered) {
    // The callback writes through the address of `answered`, so that variable has to stay alive
    // until the reply comes. It stays empty until then, which is how a test tells "not answered
    // yet" from an answer of 0.
    g_dbus_proxy_call(
        proxy, "Notify", arguments, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const GVariantBox reply(g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, nullptr));
            // A failed call or a reply of another type leaves this value in place. The waiting
            // test then still ends, and the number differs from both 0 and the 31 the cases
            // expect. The type is checked first because unpacking with a format that does not
            // match is an error in GLib.
            guint32 id = G_MAXUINT32;
            if (reply && g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(u)")))
                g_variant_get(reply.get(), "(u)", &id);
            *static_cast<std::optional<std::uint32_t>*>(data) = id;
        },
        &answered);
}

// Keeps the answer callback together with its note, so a test can decide later whether to call it,
// drop it or let it wait.
struct Handed {
    EngineDesktopNote note;
    EngineNotificationBus::Answer answer;
};

// The bus is declared last and so destroyed first, while the scheduler, the list and the counter
// its callbacks use still exist. Answers a test leaves in `handed` are therefore destroyed after
// the bus.
struct EngineCalls : testing::Test {
    FakeScheduler scheduler;
    std::vector<Handed> handed;
    int gaveUp = 0;
    std::optional<EngineNotificationBus> bus;

    void SetUp() override {
        // The bounds are small so that a short text is enough to reach them: the 20 characters of
        // "Mention from the bot" are cut to the 8 of "Mention ", trailing space included, while
        // "Mention" and "short" fit whole.
        bus.emplace(
            scheduler, EngineNotificationBus::Limits{8, 16},
            [this](const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
                handed.push_back({note, std::move(answer)});
            },
            [this] { ++gaveUp; });
    }
};

// A server that is slow to start, or none, would otherwise leave the engine without notes for the whole run.
TEST_F(EngineCalls, CapabilitiesAreAnsweredWhileTheEngineWaitsAndNoServerRuns) {
    const auto proxy = engineProxy();
    ASSERT_TRUE(proxy);
    const auto started = std::chrono::steady_clock::now();
    GErrorBox error;
    // The synchronous call blocks this thread without turning the default main loop, so the reply
    // can only come if answering does not depend on that loop.
    const GVariantBox reply(g_dbus_proxy_call_sync(proxy.get(), "GetCapabilities", nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                   2000, nullptr, into(error)));
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(reply) << (error ? error->message : "");
    gchar** raw = nullptr;
    // This format hands out a deep copy of the strings, which the box below then owns, apart from
    // the reply.
    g_variant_get(reply.get(), "(^as)", &raw);
    const GStrvBox capabilities(raw);
    EXPECT_TRUE(g_strv_contains(capabilities.get(), "body")) << "the engine sends a note's body only then";
    // The time is only printed, so a busy machine does not fail the test; what fails it is no
    // reply within the 2000 ms given to the call.
    std::cout << "capabilities answered in " << took << " ms (the engine waits 20 ms)\n";
}

// One way of treating a handed note, with the number the waiting Notify call must then return.
struct AnswerCase {
    const char* name;
    // What the program does with the note's answer, given the scheduler.
    std::function<void(Handed&, FakeScheduler&)> act;
    std::uint32_t heard;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of its raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

struct EngineHears : EngineCalls, testing::WithParamInterface<AnswerCase> {};

TEST_P(EngineHears, TheNumberOfTheProgramsPostOrNone) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    const auto proxy = engineProxy();
    std::optional<std::uint32_t> answered;
    notify(proxy.get(), notifyArguments("Mention from the bot", "short", 5), answered);
    // The call was sent without waiting, so the loop has to turn here before the note can arrive;
    // everything below reads `handed[0]`.
    ASSERT_TRUE(runUntil([&] { return !handed.empty(); }, 10)) << "the note reaches the program";
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].note.title, "Mention ") << "cut to the bound";
    EXPECT_FALSE(handed[0].note.titleWhole);
    EXPECT_EQ(handed[0].note.body, "short");
    EXPECT_TRUE(handed[0].note.bodyWhole);
    EXPECT_EQ(handed[0].note.replaces, 5u);

    // The case acts only now, with the call still unanswered, so the number checked below is the
    // result of this step alone.
    GetParam().act(handed[0], scheduler);
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 10)) << "the engine is answered";
    EXPECT_EQ(*answered, GetParam().heard);
    EXPECT_TRUE(server.received().empty()) << "the engine's own note never reaches the server";
}

// 31 comes back as given, and a second answer of 32 changes nothing. Setting the callback to
// nullptr destroys it uncalled, which answers 0 at once. In the last case the callback stays in
// `handed` and the fake clock is moved on by the full deadline, which also answers 0 without any
// real waiting.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineHears,
    testing::Values(AnswerCase{"Posted", [](Handed& h, FakeScheduler&) { h.answer(31); }, 31},
                    AnswerCase{"OnlyTheFirstAnswerCounts",
                               [](Handed& h, FakeScheduler&) {
                                   h.answer(31);
                                   h.answer(32);
                               },
                               31},
                    AnswerCase{"DroppedUnanswered", [](Handed& h, FakeScheduler&) { h.answer = nullptr; }, 0},
                    AnswerCase{
                        "KeptPastTheDeadline",
                        [](Handed&, FakeScheduler& s) { s.advance(EngineNotificationBus::kAnswerWithinSeconds); }, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// The engine asks for the capabilities with its first note and, answered in time, sends that note within the
// same turn; one whose wait ran out drops its notes for the run, which the program hears of.
struct QuestionCase {
    const char* name;
    bool noteFollows;
    // How often the give-up callback must have run by the end, so a second report fails the case
    // just as a missing one does.
    int gaveUp;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

struct EngineQuestion : EngineCalls, testing::WithParamInterface<QuestionCase> {};

TEST_P(EngineQuestion, TellsTheEngineGaveUpOnlyWhenNoNoteFollowsItsQuestion) {
    const auto c = GetParam();
    const auto proxy = engineProxy();
    ASSERT_TRUE(proxy);
    GErrorBox error;
    // This question is what starts the wait for a first note; the reply itself is only checked for
    // having come.
    const GVariantBox reply(g_dbus_proxy_call_sync(proxy.get(), "GetCapabilities", nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                   2000, nullptr, into(error)));
    ASSERT_TRUE(reply) << (error ? error->message : "");
    std::optional<std::uint32_t> answered;
    if (c.noteFollows) notify(proxy.get(), notifyArguments("Mention", "short", 0), answered);

    // Each case waits for its own event: the handed note, or the first give-up report. The half
    // second after it leaves room for a report that comes late although the note followed, or for
    // a second one.
    ASSERT_TRUE(runUntil([&] { return c.noteFollows ? !handed.empty() : gaveUp > 0; }, 10));
    runFor(0.5);
    EXPECT_EQ(gaveUp, c.gaveUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineQuestion,
                         testing::Values(QuestionCase{"ItsFirstNoteFollows", true, 0},
                                         QuestionCase{"NoNoteFollows", false, 1}),
                         [](const testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST_F(EngineCalls, ClosingANoteStillReachesTheServer) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    const auto proxy = engineProxy();
    // No callback is passed, so the sender learns nothing of the outcome and the server's own list
    // of close requests is the evidence.
    g_dbus_proxy_call(proxy.get(), "CloseNotification", g_variant_new("(u)", 31u), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                      nullptr, nullptr);
    EXPECT_TRUE(runUntil([&] { return server.closeRequests() == std::vector<std::uint32_t>{31}; }, 10));
    EXPECT_TRUE(handed.empty());
}

// The program answers only the calls it turned back itself: another process cannot post notes through it.
TEST_F(EngineCalls, AnotherProcessCallingTheProgramIsNotTaken) {
    FakeNotificationServer other;
    const auto shared = GRef<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // The unique name addresses this process's connection directly, so the peer's call arrives
    // here without any server owning the well-known name.
    const std::string program = g_dbus_connection_get_unique_name(shared.get());
    // Written on the peer's thread: 1 refused, 2 answered.
    std::atomic<int> outcome{0};
    // The call is started on the peer's thread, and GIO delivers the result to the context it was
    // started from. The main loop here stays free to turn meanwhile, and the result crosses
    // threads, hence the atomic.
    other.runOnPeer([&] {
        g_dbus_connection_call(
            other.connection(), program.c_str(), kPath, kInterface, "Notify", notifyArguments("Spoof", "x", 0), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                GErrorBox error;
                const GVariantBox reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, into(error)));
                static_cast<std::atomic<int>*>(data)->store(reply ? 2 : 1);
            },
            &outcome);
    });
    ASSERT_TRUE(runUntil([&] { return outcome.load() != 0; }, 10));
    // An error of whatever kind stores 1, so this shows that no reply was given; the empty list
    // below shows that the note was not taken either.
    EXPECT_EQ(outcome.load(), 1);
    EXPECT_TRUE(handed.empty());
}

} // namespace
