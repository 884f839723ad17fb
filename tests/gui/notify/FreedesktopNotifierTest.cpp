// Desktop notifications against a notification server written here, on the test's private session bus: what
// the server receives, how its clicks and closes come back, what a burst becomes, and what happens while no
// server runs or one never answers.
#include "platform/FreedesktopNotifier.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/LogCapture.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

using namespace tav::test;
using tav::DesktopNotification;
using tav::FreedesktopNotifier;
using tav::MainLoopScheduler;
using UserInfo = std::map<std::string, std::string>;

namespace {

// The fill value is read as red, green, blue, alpha, so each pixel holds the bytes 20 80 c0 ff.
// The hint test looks for exactly these in the first pixel, and a swapped channel order would
// show.
Glib::RefPtr<Gdk::Pixbuf> squareImage() {
    auto image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 80, 80);
    image->fill(0x2080c0ff);
    return image;
}

// The identifier is the same for each note, so a test that delivers several also relies on the
// notifier keeping equal identifiers apart.
DesktopNotification sample(const std::string& title, const std::string& body, UserInfo info = {}) {
    return {.identifier = "W1_1700000000.5", .title = title, .body = body, .image = squareImage(), .userInfo = info};
}

// The default title holds markup and an ampersand and is expected back unchanged, so the cases
// that set no title of their own also check that only the body is escaped.
struct MarkupCase {
    std::string name;
    std::vector<std::string> capabilities;
    std::string body;
    std::string expectedBody;
    std::string title = "<b>Mail & more</b>";
    std::string expectedTitle = "<b>Mail & more</b>";
};

void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

class NotifyArguments : public testing::TestWithParam<MarkupCase> {};

TEST_P(NotifyArguments, ServerReceivesPlainTitleBodyImageAndQuietHints) {
    FakeNotificationServer server(GetParam().capabilities);
    ASSERT_TRUE(server.start());
    // The notifier is made after the server has its name, and the server's capability list alone
    // decides whether the body is escaped.
    FreedesktopNotifier notifier(MainLoopScheduler::shared());
    ASSERT_FALSE(notifier.deliver(sample(GetParam().title, GetParam().body)).empty());

    // Delivering returns before the server has been reached, so the loop must turn until the note
    // is there. The size check that follows rules out a double send before the first entry is
    // read.
    ASSERT_TRUE(runUntil([&] { return !server.received().empty(); }, 10));
    ASSERT_EQ(server.received().size(), 1u);
    const auto n = server.received().front();
    EXPECT_EQ(n.summary, GetParam().expectedTitle) << "summaries are plain text by protocol";
    EXPECT_EQ(n.body, GetParam().expectedBody);
    EXPECT_EQ(n.appIcon, "");
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_EQ(n.actions, (std::vector<std::string>{"default", "Show"}));

    const auto image = n.hint("image-data");
    ASSERT_TRUE(image);
    // The layout is checked before unpacking: width, height, row stride, alpha flag, bits per
    // sample, channels, then the pixel bytes. Unpacking a variant of another type would be an
    // error in GLib.
    ASSERT_TRUE(g_variant_is_of_type(image.get(), G_VARIANT_TYPE("(iiibiiay)")));
    gint32 width = 0, height = 0, rowstride = 0, bits = 0, channels = 0;
    gboolean alpha = FALSE;
    GVariant* bytes = nullptr;
    // The "@ay" part hands out a new reference to the byte array, which is why it is released by
    // hand further down. The pixel pointer taken from it is valid only until then.
    g_variant_get(image.get(), "(iiibii@ay)", &width, &height, &rowstride, &alpha, &bits, &channels, &bytes);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 80);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(channels, 4);
    gsize size = 0;
    const auto* pixels = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &size, 1));
    // Four bytes make one pixel of four channels, so this guards the four reads in the next check.
    ASSERT_GE(size, 4u);
    EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2], pixels[3]}),
              (std::vector<int>{0x20, 0x80, 0xc0, 0xff}));
    g_variant_unref(bytes);

    const auto quiet = n.hint("suppress-sound");
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(g_variant_get_boolean(quiet.get()));
    const auto entry = n.hint("desktop-entry");
    ASSERT_TRUE(entry);
    EXPECT_STREQ(g_variant_get_string(entry.get(), nullptr), "app.tavloren.Tavloren");
    // With the suppress-sound hint set, a sound named here as well would contradict it, so both
    // sound hints must be absent.
    EXPECT_FALSE(n.hint("sound-file"));
    EXPECT_FALSE(n.hint("sound-name"));
}

// The lone byte c3 is followed by a space and so is no valid UTF-8; it becomes the replacement
// character ef bf bd, and "<ok>" after it is still escaped. In the last case the body keeps its
// line break, with \r\n reduced to \n, while escape and bell each become a space. The title is
// kept to one line, so newline, tab and the control character c2 85 become spaces too. Its literal
// is split because the B of "Bob" would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotifyArguments,
    testing::Values(
        MarkupCase{"MarkupServerGetsTheBodyEscaped",
                   {"actions", "body", "body-markup"},
                   "a < b & <i>c</i>",
                   "a &lt; b &amp; &lt;i&gt;c&lt;/i&gt;"},
        MarkupCase{"PlainServerGetsTheBodyAsItIs", {"actions", "body"}, "a < b & <i>c</i>", "a < b & <i>c</i>"},
        MarkupCase{"PlainTextPassesUnchanged", {"actions", "body", "body-markup"}, "Lunch at noon?", "Lunch at noon?"},
        MarkupCase{"BrokenUtf8IsRepairedNotRefused",
                   {"actions", "body", "body-markup"},
                   "caf\xc3 <ok>",
                   "caf\xef\xbf\xbd &lt;ok&gt;",
                   "Inbox \xff",
                   "Inbox \xef\xbf\xbd"},
        MarkupCase{"ControlCharactersNeverReachTheServerRaw",
                   {"actions", "body"},
                   "line one\r\nline two\x1b[2J\x07",
                   "line one\nline two [2J ",
                   "New\nmessage\tfrom \x1b]0;x\x07"
                   "Bob\xc2\x85!",
                   "New message from  ]0;x Bob !"}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return info.param.name; });

// The engine's note takes the place of its bubble of the same tag; another program's number is left alone.
TEST(FreedesktopNotifier, TellsTheServersNumberAndReplacesOnlyABubbleOfItsOwn) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    // The short quiet time keeps the later notes from being held for long.
    FreedesktopNotifier notifier(MainLoopScheduler::shared(), {.quietSeconds = 0.05});
    std::vector<std::uint32_t> shown;
    // Each note reports the server's number into `shown`, so the size of that list tells how many
    // have been accepted and its order matches the deliveries.
    auto note = [&](const std::string& title, std::uint32_t replaces) {
        auto n = sample(title, "body");
        n.replaces = replaces;
        n.shown = [&](std::uint32_t id) { shown.push_back(id); };
        return n;
    };
    notifier.deliver(note("first", 0));
    ASSERT_TRUE(runUntil([&] { return shown.size() == 1; }, 10));
    const std::uint32_t first = shown[0];
    EXPECT_EQ(server.received().at(0).id, first);

    notifier.deliver(note("again", first));
    // The number lies 100 above the only one given out so far, so it cannot be a bubble of this
    // notifier. It has to reach the server as 0, which asks for a new bubble.
    notifier.deliver(note("stranger's", first + 100));
    ASSERT_TRUE(runUntil([&] { return shown.size() == 3; }, 10));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].replacesId, first);
    // The server keeps the number of a bubble it replaces, so `shown` holds the first number
    // twice. Three deliveries thus leave two bubbles: the replaced one and the stranger's.
    EXPECT_EQ(shown[1], first);
    EXPECT_EQ(received[2].replacesId, 0u);
    EXPECT_EQ(notifier.deliveredCount(), 2u) << "the replaced bubble is the new one's";
}

TEST(FreedesktopNotifier, ClickReachesTheHandlerWithTheClickedNotificationsUserInfo) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    FreedesktopNotifier notifier(MainLoopScheduler::shared());
    std::vector<std::pair<std::string, UserInfo>> clicks;
    notifier.setActivationHandler([&](const std::string& key, const UserInfo& info) {
        clicks.emplace_back(key, info);
        // Removing from inside the handler is part of the test: the notifier must bear being
        // changed while it reports a click. This removal is also what leads to the close request
        // checked below.
        notifier.remove(key);
    });

    const UserInfo first{{"workspaceID", "W1"}, {"id", "7"}, {"isShim", "false"}};
    const UserInfo second{{"workspaceID", "W1"}, {"id", "8"}, {"isShim", "true"}};
    // Same identifier twice, as a clock tick allows: both stay apart.
    const std::string firstKey = notifier.deliver(sample("one", "1", first));
    const std::string secondKey = notifier.deliver(sample("two", "2", second));
    ASSERT_FALSE(firstKey.empty());
    ASSERT_FALSE(secondKey.empty());
    EXPECT_NE(firstKey, secondKey);
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 2; }, 10));
    ASSERT_EQ(server.received().size(), 2u);

    // The second note is clicked, not the first, so a notifier that matched on the shared
    // identifier could hand over the wrong user info.
    server.invokeAction(server.received()[1].id, "default");
    ASSERT_TRUE(runUntil([&] { return !clicks.empty(); }, 5));
    // Turns the loop a little longer so that a click reported twice would be counted.
    runFor(0.1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, secondKey);
    EXPECT_EQ(clicks[0].second, second);
    EXPECT_TRUE(runUntil([&] { return !server.closeRequests().empty(); }, 5));
    EXPECT_EQ(server.closeRequests(), std::vector<std::uint32_t>{server.received()[1].id});
    EXPECT_EQ(notifier.deliveredCount(), 1u);

    // Closed by the server (expired, dismissed): forgotten, and a late click on it does nothing.
    server.closeByServer(server.received()[0].id, 1);
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 0; }, 5));
    // The number is no longer known to the notifier, so after the extra turns the click count must
    // still be the 1 from before.
    server.invokeAction(server.received()[0].id, "default");
    runFor(0.2);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST(FreedesktopNotifier, WithoutAServerNothingIsShownTheCallerHearsWhyAndOneThatAppearsWorks) {
    LogCapture log;
    FreedesktopNotifier notifier(MainLoopScheduler::shared());
    std::vector<std::string> reasons;
    auto note = sample("t", "b");
    note.notShown = [&](const std::string& reason) { reasons.push_back(reason); };
    // A key comes back even though no server runs, because the failure is only found later. A
    // non-empty key therefore means the note was accepted, not that it was shown; `notShown`
    // brings the reason.
    EXPECT_FALSE(notifier.deliver(note).empty());
    ASSERT_TRUE(runUntil([&] { return !reasons.empty(); }, 10));
    EXPECT_EQ(reasons, std::vector<std::string>{"no notification server is running"});
    EXPECT_TRUE(log.contains("Desktop notification not shown: no notification server is running"));
    EXPECT_EQ(notifier.deliveredCount(), 0u);

    // The same notifier is used on purpose: it must find a server that starts after a failed
    // delivery without being made anew.
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    notifier.deliver(sample("t", "b"));
    EXPECT_TRUE(runUntil([&] { return server.received().size() == 1; }, 10));
}

TEST(FreedesktopNotifier, AServerThatNeverAnswersHoldsOneCallWhileTheLoopRunsOn) {
    LogCapture log;
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    server.stopAnswering();
    // The time-out is long enough to watch the first call waiting and short enough to let it run
    // out within the test.
    FreedesktopNotifier notifier(MainLoopScheduler::shared(), {.quietSeconds = 0.2, .callTimeoutMs = 1500});
    std::vector<std::string> reasons;
    for (int i = 0; i < 500; ++i) {
        auto note = sample("t" + std::to_string(i), "b", {{"n", std::to_string(i)}});
        // Two groups are used so that holding notes back per group would not be enough: one call
        // at a time has to hold across both.
        note.group = i % 2 ? "W1" : "W2";
        note.notShown = [&](const std::string& reason) { reasons.push_back(reason); };
        notifier.deliver(note);
    }
    // The loop turns freely meanwhile; had a call blocked it, the first would have eaten the time-out.
    int turns = 0;
    // The predicate runs once per check, and the increment stands first so that it counts even
    // before a call is seen. More than 20 checks must pass along with the first call, which shows
    // the loop was turning.
    ASSERT_TRUE(runUntil([&] { return ++turns > 20 && server.callCount() >= 1; }, 10));
    EXPECT_EQ(server.callCount(), 1) << "one call waits; the rest are held, not queued on the bus";

    ASSERT_TRUE(runUntil([&] { return !reasons.empty(); }, 20)) << "the waiting call times out";
    EXPECT_EQ(reasons.front(), "the notification server does not answer");
    EXPECT_TRUE(log.contains("Desktop notification not shown: the notification server does not answer"));
    ASSERT_TRUE(runUntil([&] { return server.callCount() >= 2; }, 10)) << "then the next one goes";
    // Half a second is well inside the second call's own 1500 ms, so a third call seen here would
    // mean two were waiting at once.
    runFor(0.5);
    EXPECT_EQ(server.callCount(), 2);
}

TEST(FreedesktopNotifier, ABurstFromOneGroupBecomesOneBubbleShowingTheLatest) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    // Message 0 opens the bubble for its group at once. Messages 1 to 49 fall within the 0.3
    // seconds after it, each taking the place of the one held before, so only 49 is sent when the
    // interval ends.
    FreedesktopNotifier notifier(MainLoopScheduler::shared(), {.quietSeconds = 0.3, .callTimeoutMs = 10000});
    std::vector<UserInfo> clicks;
    notifier.setActivationHandler([&](const std::string& key, const UserInfo& info) {
        clicks.push_back(info);
        notifier.remove(key);
    });
    for (int i = 0; i < 50; ++i) {
        auto note = sample("message " + std::to_string(i), "b", {{"n", std::to_string(i)}});
        note.group = "W1";
        notifier.deliver(note);
    }
    auto other = sample("elsewhere", "b", {{"n", "other"}});
    other.group = "W2";
    notifier.deliver(other);

    ASSERT_TRUE(runUntil([&] { return server.received().size() >= 3; }, 10));
    // More than three quiet intervals pass, so an extra update for messages in between would have
    // arrived and raised the count above 3.
    runFor(1.0);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].summary, "message 0");
    EXPECT_EQ(received[1].summary, "elsewhere") << "another workspace does not wait for the burst";
    EXPECT_EQ(received[2].summary, "message 49");
    EXPECT_EQ(received[2].replacesId, received[0].id) << "the burst's bubble is updated, not stacked";
    EXPECT_EQ(notifier.deliveredCount(), 2u);

    server.invokeAction(received[2].id, "default");
    ASSERT_TRUE(runUntil([&] { return !clicks.empty(); }, 5));
    // The bubble has the number that message 0 received, yet its click must carry the user info of
    // message 49: an update has to replace the stored info along with the text.
    EXPECT_EQ(clicks, (std::vector<UserInfo>{{{"n", "49"}}}));
}

TEST(FreedesktopNotifier, AServerThatGoesAwayTakesItsNotificationsAlong) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    FreedesktopNotifier notifier(MainLoopScheduler::shared());
    int clicks = 0;
    notifier.setActivationHandler([&](const std::string&, const UserInfo&) { ++clicks; });
    ASSERT_FALSE(notifier.deliver(sample("t", "b")).empty());
    // Waiting for the count first makes sure there is a delivered note to lose; otherwise the drop
    // to 0 below would hold from the start and prove nothing.
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 1; }, 5));

    server.releaseName();
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 0; }, 5));

    // A new server numbers from 1 again; its click on "1" must not reach the old notification.
    FakeNotificationServer next;
    ASSERT_TRUE(next.start());
    next.invokeAction(1, "default");
    // An absent click can only be shown by giving it time to arrive, so the loop turns before the
    // count is read.
    runFor(0.2);
    EXPECT_EQ(clicks, 0);
}

} // namespace
