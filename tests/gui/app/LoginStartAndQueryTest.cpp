// The real program with a login manager written here on the test's bus (standing in for the system bus): a
// start just after the login keeps the pads out, a later one slides them in; and the workspace query answered
// over D-Bus by the running program, once by a bare service on a private bus.
#include "gui/app/StoredWorkspaces.hpp"
#include "platform/ExternalQueryService.hpp"
#include "support/BusPeer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// FakeLogind both exports this path and returns it from GetSessionByPID, so a client that follows
// the returned path lands on the session object.
constexpr const char* kSession = "/org/freedesktop/login1/session/_31";

// Plays the two login manager objects needed to learn when a session began: the manager maps a
// process to a session, and the session tells its Timestamp. The process number is ignored, so
// whichever process asks gets the same session.
class FakeLogind final : public BusPeer {
  public:
    explicit FakeLogind(std::int64_t loginMicros) : loginMicros_(loginMicros) {}
    // Stops here, while the onCall override and loginMicros_ still exist; in the base destructor a
    // call would no longer reach this class.
    ~FakeLogind() override { stop(); }

    // Exports both objects before taking the name, so a client that sees the name finds them in
    // place.
    bool start() {
        exportObject("/org/freedesktop/login1", R"(<node><interface name="org.freedesktop.login1.Manager">
            <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
            </interface></node>)");
        exportObject(kSession, R"(<node><interface name="org.freedesktop.login1.Session">
            <property name="Timestamp" type="t" access="read"/></interface></node>)");
        return ownName("org.freedesktop.login1");
    }

  protected:
    GVariant* onCall(const std::string&, const std::string& interface, const std::string& method, GVariant*) override {
        if (method == "GetSessionByPID") return g_variant_new("(o)", kSession);
        // The requested property's name is not checked: every Get receives the login time, in
        // microseconds since the epoch, as the unsigned 64-bit type that the interface declares.
        if (interface == "org.freedesktop.DBus.Properties" && method == "Get")
            return g_variant_new("(v)", g_variant_new_uint64(guint64(loginMicros_)));
        return nullptr;
    }

  private:
    std::int64_t loginMicros_;
};

// Gives an empty string when the address cannot be found.
std::string sessionBusAddress() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    std::string result = address ? address : "";
    g_free(address);
    return result;
}

// The query's reply: its two texts, [""] for the empty answer, or none when it failed or timed out.
struct QueryReply {
    // Set on success and on failure alike, so the wait in ask ends with either; still false means
    // that no reply came in time.
    bool done = false;
    std::optional<std::vector<std::string>> texts;
    std::string error;
};

// Calls asynchronously and runs the main loop until the reply, because the asked service may live
// in this very process: a blocking call would keep it from answering.
QueryReply ask(GDBusConnection* bus, const std::string& name, const std::string& path, double seconds = 10) {
    QueryReply reply;
    // NO_AUTO_START makes a call to a name nobody owns fail instead of having the bus launch a
    // program for it. A reply of a type other than (v) arrives as an error.
    g_dbus_connection_call(
        bus, name.c_str(), path.c_str(), ExternalQueryService::kInterface, ExternalQueryService::kMethod, nullptr,
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* reply = static_cast<QueryReply*>(data);
            GError* error = nullptr;
            GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            reply->done = true;
            if (!value) {
                reply->error = error ? error->message : "";
                g_clear_error(&error);
                return;
            }
            GVariant* inner = nullptr;
            g_variant_get(value, "(v)", &inner);
            std::vector<std::string> texts;
            // A plain string becomes a list of one and an array is taken item by item, so callers
            // compare both forms of answer alike.
            if (g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING)) {
                texts.push_back(g_variant_get_string(inner, nullptr));
            } else if (g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING_ARRAY)) {
                const gchar** strv = g_variant_get_strv(inner, nullptr);
                for (const gchar** s = strv; *s; ++s)
                    texts.emplace_back(*s);
                // Frees only the array: its strings belong to inner, which is why they are copied
                // first and inner is released later.
                g_free(strv);
            }
            reply->texts = texts;
            g_variant_unref(inner);
            g_variant_unref(value);
        },
        &reply);
    runUntil([&] { return reply.done; }, seconds);
    return reply;
}

// The connection is shared within the process; the caller owns one reference and must release it.
GDBusConnection* sessionBus() { return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr); }

// Asks the running program until its start-up has ended and it answers.
QueryReply askProgram() {
    GDBusConnection* bus = sessionBus();
    QueryReply reply;
    runUntil(
        [&] {
            reply = ask(bus, "app.tavloren.Tavloren", "/app/tavloren/Tavloren", 5);
            // A call to a name not yet on the bus fails at once, so this pause keeps the retries
            // from spinning.
            if (!reply.texts) runFor(0.3);
            return reply.texts.has_value();
        },
        40);
    g_object_unref(bus);
    return reply;
}

// Changes only mainState, where 1 is slid out and 0 slid in. It needs globalPrefs on the disk
// already, so it comes after writeWorkspaces.
void storeSlidOut() {
    auto prefs = storedDocument("globalPrefs");
    ASSERT_TRUE(prefs);
    (*prefs)["mainState"] = 1;
    writeStoredDocument("globalPrefs", *prefs);
}

struct LoginCase {
    const char* name;
    int secondsAgo;
    bool slidIn;
};

struct LoginStart : testing::TestWithParam<LoginCase> {};

TEST_P(LoginStart, OnlyAStartJustAfterTheLoginKeepsThePadsOut) {
    // For 5 seconds ago this is now less 5,000,000 microseconds. The cast keeps the product in 64
    // bits; an int would overflow from 2148 seconds on.
    FakeLogind logind(g_get_real_time() - std::int64_t(GetParam().secondsAgo) * 1'000'000);
    ASSERT_TRUE(logind.start());
    writeWorkspaces({{"W1", "p1", "http://127.0.0.1:9/"}}, "W1");
    storeSlidOut();

    // Points the program's system bus at the test's session bus, where FakeLogind owns the login
    // manager's name.
    ProgramUnderTest app({}, {{"DBUS_SYSTEM_BUS_ADDRESS", sessionBusAddress()}});
    ASSERT_TRUE(app.started());
    const QueryReply first = askProgram();
    ASSERT_TRUE(first.texts) << first.error;
    if (GetParam().slidIn) {
        EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 20));
    } else {
        // That nothing happens cannot be waited for, so the program gets two seconds in which it
        // could still slide in before the state is read.
        runFor(2.0);
        EXPECT_EQ(storedMainState(), 1);
        EXPECT_EQ(first.texts, std::vector<std::string>{""}) << "nothing is in front while the pads are out";
    }
}

// The cases only bracket the program's limit: it may lie anywhere between 5 and 300 seconds
// without failing them.
INSTANTIATE_TEST_SUITE_P(Cases, LoginStart,
                         testing::Values(LoginCase{"FiveSecondsAfterLogin", 5, false},
                                         LoginCase{"FiveMinutesAfterLogin", 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceQuery, TheRunningProgramAnswersTheFocusedWorkspacesTooltip) {
    writeWorkspaces({{"W1", "p1", "http://127.0.0.1:9/"}}, "W1");
    ProgramUnderTest app({}, {{"DBUS_SYSTEM_BUS_ADDRESS", sessionBusAddress()}});
    ASSERT_TRUE(app.started());
    // While the pads are out the answer is a single empty text, so the question waits for the
    // slide-in.
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 30));
    const QueryReply reply = askProgram();
    ASSERT_TRUE(reply.texts) << reply.error;
    ASSERT_EQ(reply.texts->size(), 2u) << "the workspace in front is told as two texts";
    EXPECT_FALSE(reply.texts->front().empty());
}

// A favourite renamed "Chat" names its site's recipe, so every workspace of the site answers "Chat", from the
// start of a run on as after the edit that renamed it: the host name would leave two services of one host
// apart only by their pages' titles.
TEST(WorkspaceQuery, AWorkspaceOfARenamedFavouritesSiteAnswersTheFavouritesTitleFromTheStart) {
    writeWorkspaces({{"W1", "p1", "http://127.0.0.1:9/chat"}}, "W1");
    // Stored before the launch, so the title can only come from what the program reads at its
    // start, not from an edit during the run.
    writeStoredDocument(
        "indexPagePrefs",
        nlohmann::json{
            {"searchEngine", "google"},
            {"suggestionOn", false},
            {"favRecipes",
             nlohmann::json::array(
                 {{{"domainID", "127.0.0.1"}, {"title", "Chat"}, {"icon", ""}, {"url", "http://127.0.0.1:9/chat"}}})}});
    ProgramUnderTest app({}, {{"DBUS_SYSTEM_BUS_ADDRESS", sessionBusAddress()}});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([] { return storedMainState() == 0; }, 30));
    const QueryReply reply = askProgram();
    ASSERT_TRUE(reply.texts) << reply.error;
    ASSERT_FALSE(reply.texts->empty());
    EXPECT_EQ(reply.texts->front(), "Chat");
}

TEST(WorkspaceQuery, ABareServiceAnswersTwoTextsOrTheEmptyText) {
    GDBusConnection* bus = sessionBus();
    ASSERT_NE(bus, nullptr);
    // The service's callback captures this by reference, so changing it changes the next answer
    // without a new export.
    std::optional<std::pair<std::string, std::string>> answer{{"Mail", "3 unread\nme@x"}};
    ExternalQueryService service([&] { return answer; });
    ASSERT_TRUE(service.exportOn(bus, "/test/query"));
    // The service takes no well-known name here, so it is addressed by its connection's unique
    // name.
    const std::string self = g_dbus_connection_get_unique_name(bus);

    // Another connection of this user asks.
    GDBusConnection* other =
        g_dbus_connection_new_for_address_sync(sessionBusAddress().c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    QueryReply two = ask(other, self, "/test/query");
    ASSERT_TRUE(two.texts) << two.error;
    EXPECT_EQ(*two.texts, (std::vector<std::string>{"Mail", "3 unread\nme@x"}));

    answer.reset();
    QueryReply empty = ask(other, self, "/test/query");
    ASSERT_TRUE(empty.texts) << empty.error;
    EXPECT_EQ(*empty.texts, std::vector<std::string>{""});

    // The connection and its unique name remain, only the object goes, so the call ends in an
    // error rather than in the empty answer.
    service.unexport();
    QueryReply gone = ask(other, self, "/test/query");
    EXPECT_FALSE(gone.texts);
    g_object_unref(other);
    g_object_unref(bus);
}

} // namespace
