// Page notifications in real WebKit under Xvfb: the engine's road from `new Notification` to the store and
// back to the page's onclick, and the page shim's road for pages without the engine's notifications; a window
// a page opened notifies as its own pad.
#include "platform/EngineNotificationBus.hpp"
#include "platform/Scheduler.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationInfo.hpp"
#include "support/LogCapture.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/WebPadFixture.hpp"
#include "web/engine/PageScripts.hpp"
#include "web/notifications/WebNotifier.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

class Notes : public WebNotificationHost {
  public:
    std::vector<NotificationInfo> received;
    std::vector<WorkerNoteReply> replies;
    void receiveWebNotification(const NotificationInfo& note) override { received.push_back(note); }
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply reply) override {
        received.push_back(note);
        replies.push_back(std::move(reply));
    }
};

void run(WebKitWebView* view, const std::string& script) { evaluateScript(view, script, ScriptValue::text, 10); }

class WebNotificationTest : public testing::Test, public WebPadFixture<> {
  protected:
    Notes notes;
    LoopbackServer server;
    GtkWidget* window = nullptr;
    std::string clickedQuery;

    void SetUp() override {
        records.pads["pad-1"] = WebPadInfo{"app.example", "ws", true, "Pad Title"};
        records.workspaces["ws"] = WebWorkspacePrefs{};
        records.addRecipe("app.example");
        server.serve("/clicked", [this](const std::string&, const std::string& query) {
            clickedQuery = query;
            return LoopbackServer::Response{.body = "ok"};
        });
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
    }
    void TearDown() override { gtk_widget_destroy(window); }

    std::unique_ptr<PadWebView> makeView() {
        auto view = std::make_unique<PadWebView>(environment({.notifications = &notes}), "pad-1", "app.example");
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view->engineView()),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        return view;
    }

    bool loadAndWait(PadWebView& view, const std::string& url) {
        const auto before = host.finished.size();
        view.load(url);
        return runUntil([&] { return host.finished.size() > before; }, 20);
    }
};

TEST_F(WebNotificationTest, EngineNotificationIsStoredPostedAndClickedThrough) {
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        function go() {
            Notification.requestPermission().then(function (answer) {
                if (answer !== 'granted') { fetch('/refused'); return; }
                var n = new Notification('T', {body: 'B', tag: 'g'});
                n.onclick = function () { fetch('/clicked?by=page'); };
            });
        }
    </script>)"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    run(view->engineView(), "go(); 1");
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 1; }, 10));
    EXPECT_EQ(server.hits("/refused"), 0);
    const auto note = std::optional(notes.received.back());
    EXPECT_EQ(note->title, "T");
    EXPECT_EQ(note->body, "B");
    EXPECT_EQ(note->tag, "g");
    EXPECT_EQ(note->origin, "http://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(note->hash, view->hash());
    EXPECT_FALSE(note->shim);

    view->notificationClicked(note->id, false);
    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 10));
    EXPECT_EQ(clickedQuery, "by=page");

    // Leaving the page closes its notifications, and the engine's notification is let go.
    server.serve("/next", LoopbackServer::Response{.body = "next"});
    ASSERT_TRUE(loadAndWait(*view, server.url("/next")));
    EXPECT_TRUE(runUntil([&] { return !WebNotifier::click(note->id); }, 10));
}

// A window a page opened shares its opener's web process and message handlers, yet its notes, from the engine
// and from its page's messages alike, are its own pad's: here a pad of another workspace, as after a turn.
TEST_F(WebNotificationTest, AWindowsNotesCountForItsOwnPadAndNotItsOpeners) {
    records.pads["pad-2"] = WebPadInfo{"app.example", "ws-2", true, "Window"};
    records.workspaces["ws-2"] = WebWorkspacePrefs{};
    server.serve("/", LoopbackServer::Response{.body = "opener"});
    server.serve("/window", LoopbackServer::Response{.body = "window"});
    auto opener = makeView();
    ASSERT_TRUE(loadAndWait(*opener, server.url("/")));
    PadWebView window(environment({.notifications = &notes}), "pad-2", "app.example", *opener);
    ASSERT_TRUE(loadAndWait(window, server.url("/window")));

    run(window.engineView(), R"(Notification.requestPermission().then(() => new Notification("E"));
        document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
            {name: "pushNotification", body: {id: "7", title: "M"}})})); 1)");
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 2; }, 10)) << notes.received.size();
    for (const auto& note : notes.received) {
        EXPECT_EQ(note.workspaceID, "ws-2") << note.title;
        EXPECT_EQ(note.hash, window.hash()) << note.title;
    }
}

TEST_F(WebNotificationTest, PageWithoutNotificationsUsesTheShim) {
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        window.__handleNotficationShim = function (id) { fetch('/clicked?id=' + id); };
    </script>)"});
    auto view = makeView();
    // The engine always offers notifications; take them away before the shim looks.
    WebKitUserContentManager* ucm = webkit_web_view_get_user_content_manager(view->engineView());
    webkit_user_content_manager_remove_all_scripts(ucm);
    for (const std::string& source :
         {std::string("delete window.Notification; window.Notification = undefined;"), notificationShimScript()}) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(ucm, script);
        webkit_user_script_unref(script);
    }
    WebKitUserScript* bridge =
        webkit_user_script_new_for_world(messageBridgeScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kMessageWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm, bridge);
    webkit_user_script_unref(bridge);
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    run(view->engineView(), "new Notification('T', {body: 'B'}); 1");
    ASSERT_TRUE(runUntil([&] { return !notes.received.empty(); }, 10));
    const auto note = std::optional(notes.received[0]);
    EXPECT_EQ(note->workspaceID, "ws");
    EXPECT_EQ(note->hash, view->hash());
    EXPECT_EQ(note->title, "T");
    EXPECT_EQ(note->body, "B");
    EXPECT_EQ(note->type, 0);
    EXPECT_TRUE(note->shim);
    EXPECT_LT(note->id, 100000u);
    // The shim road does not pass the engine's provider.
    EXPECT_FALSE(WebNotifier::click(note->id));

    view->notificationClicked(note->id, true);
    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 10));
    EXPECT_EQ(clickedQuery, "id=" + std::to_string(note->id));
}

// A frame of another site inside the pad tries every road to the pad's message handler; only the pad's own
// top-level document gets through.
TEST_F(WebNotificationTest, OnlyThePadsTopDocumentReachesTheMessageHandlers) {
    LoopbackServer other; // another port: another origin
    other.serve("/frame", LoopbackServer::Response{.body = R"(<script>
        var detail = JSON.stringify({name: 'pushNotification', body: {id: '5', title: 'from the frame'}});
        try { window.webkit.messageHandlers.pushNotification.postMessage({id: '5', title: 'direct'}); } catch (e) {}
        document.dispatchEvent(new CustomEvent('tavloren-message', {detail: detail}));
        try { parent.document.dispatchEvent(new CustomEvent('tavloren-message', {detail: detail})); } catch (e) {}
        try { top.postMessage(detail, '*'); } catch (e) {}
        fetch('/done');
    </script>)"});
    other.serve("/done", LoopbackServer::Response{.body = "ok"});
    server.serve("/", LoopbackServer::Response{.body = "<iframe src='" + other.url("/frame") + "'></iframe>"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    ASSERT_TRUE(runUntil([&] { return other.hits("/done") > 0; }, 10)) << "the frame ran its script";
    runFor(1.0);
    EXPECT_TRUE(notes.received.empty());

    run(view->engineView(), R"(document.dispatchEvent(new CustomEvent('tavloren-message', {detail: JSON.stringify(
        {name: 'pushNotification', body: {id: '6', title: 'from the page'}})})); 1)");
    ASSERT_TRUE(runUntil([&] { return !notes.received.empty(); }, 10)) << "the page's own message is heard";
    EXPECT_EQ(notes.received[0].title, "from the page");
    EXPECT_EQ(notes.received.size(), 1u);
}

// A page that posts far past what the program reads is held back in its own process: the program reads the
// budget's burst and hears of the rest as one count, so a flood never has to cross to its main loop.
TEST_F(WebNotificationTest, AFloodPastTheReadingBudgetIsHeldBackInThePage) {
    LogCapture log;
    server.serve("/", LoopbackServer::Response{.body = "ok"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    run(view->engineView(), R"(for (let i = 0; i < 200; ++i)
        document.dispatchEvent(new CustomEvent('tavloren-message', {detail: JSON.stringify(
            {name: 'pushNotification', body: {id: String(i), title: 'T'}})})); 1)");
    ASSERT_TRUE(runUntil([&] { return log.contains("page messages in the page's process"); }, 10))
        << "the page tells what it held back";
    // The page's burst, and a few more if a loaded machine's loop was slow enough for the budget to refill.
    EXPECT_GE(notes.received.size(), 20u);
    EXPECT_LE(notes.received.size(), 25u);
    EXPECT_FALSE(log.contains("unread")) << "nothing past the budget reached the program";
}

// The page loads in the shared engine context, or (true) in its private workspace's own.
class BadgeOnlyNotification : public WebNotificationTest, public testing::WithParamInterface<bool> {};

// A badge-only workspace's page is never asked for permission, and the engine refuses the page's own request
// without a user gesture; the permission granted to the stored pads' origins lets it notify on load anyway.
TEST_P(BadgeOnlyNotification, PageNotifiesOnLoadWithoutAsking) {
    records.workspaces["ws"].badgeOnly = true;
    records.workspaces["ws"].privateMode = GetParam();
    records.addresses = {server.url("/inbox")};
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        fetch('/clicked?' + Notification.permission);
        if (Notification.permission === 'granted') new Notification('T', {body: 'B'});
    </script>)"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 10));
    EXPECT_EQ(clickedQuery, "granted");
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 1; }, 10));
    const auto note = std::optional(notes.received.back());
    EXPECT_EQ(note->title, "T");
    EXPECT_EQ(note->origin, "http://127.0.0.1:" + std::to_string(server.port()));
}

INSTANTIATE_TEST_SUITE_P(Stores, BadgeOnlyNotification, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "WorkspaceStore" : "SharedStore";
});

// Leaving for another site starts a fresh web process; the stored original address's origin is granted there.
TEST_F(WebNotificationTest, OriginalAddressGrantedAfterCrossSiteNavigation) {
    records.workspaces["ws"].badgeOnly = true;
    const std::string original = "http://localhost:" + std::to_string(server.port());
    records.addresses = {server.url("/"), original + "/home"};
    server.serve("/", LoopbackServer::Response{.body = "<script>location.href = '" + original + "/home';</script>"});
    server.serve("/home", LoopbackServer::Response{.body = R"(<script>
        fetch('/clicked?' + Notification.permission);
        if (Notification.permission === 'granted') new Notification('T');
    </script>)"});
    auto view = makeView();
    view->load(server.url("/"));

    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 20));
    EXPECT_EQ(clickedQuery, "granted");
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 1; }, 10));
    EXPECT_EQ(notes.received.back().origin, original);
}

// A page that asks at start-up, outside any click, in both the promise and the callback form.
struct StartupAsk {
    const char* name;
    bool originGranted;
    const char* answer;
};

void PrintTo(const StartupAsk& c, std::ostream* out) { *out << c.name; }

class StartupPermissionAsk : public WebNotificationTest, public testing::WithParamInterface<StartupAsk> {};

// An origin that holds the permission is told so when it asks; one that does not gets the engine's own answer.
TEST_P(StartupPermissionAsk, PageIsAnsweredWhatItMayDo) {
    records.workspaces["ws"].badgeOnly = true; // the program itself asks nothing
    if (GetParam().originGranted) records.addresses = {server.url("/inbox")};
    std::vector<std::string> answers;
    server.serve("/answer", [&](const std::string&, const std::string& query) {
        answers.push_back(query);
        return LoopbackServer::Response{.body = "ok"};
    });
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        Notification.requestPermission().then(a => fetch('/answer?promise=' + a + '&now=' + Notification.permission));
        Notification.requestPermission(a => fetch('/answer?callback=' + a));
    </script>)"});
    auto view = makeView();
    view->load(server.url("/"));

    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 20));
    std::sort(answers.begin(), answers.end());
    const std::string answer = GetParam().answer;
    EXPECT_EQ(answers[0], "callback=" + answer);
    EXPECT_EQ(answers[1], "promise=" + answer + "&now=" + (GetParam().originGranted ? "granted" : "default"));
}

INSTANTIATE_TEST_SUITE_P(Origins, StartupPermissionAsk,
                         testing::Values(StartupAsk{"GrantedOrigin", true, "granted"},
                                         StartupAsk{"OtherOrigin", false, "denied"}),
                         [](const testing::TestParamInfo<StartupAsk>& info) { return info.param.name; });

// A page showing its note through its service worker registration; the engine would post that note itself.
struct WorkerNote {
    const char* name;
    bool originGranted;
    const char* outcome; // what the page's promise gave
};

void PrintTo(const WorkerNote& c, std::ostream* out) { *out << c.name; }

class ServiceWorkerNote : public WebNotificationTest, public testing::WithParamInterface<WorkerNote> {};

TEST_P(ServiceWorkerNote, GoesThroughTheViewOrIsRefusedAsTheEngineWould) {
    records.workspaces["ws"].badgeOnly = true; // the program itself asks nothing
    if (GetParam().originGranted) records.addresses = {server.url("/inbox")};
    server.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = R"(
        self.addEventListener('install', () => self.skipWaiting());
        self.addEventListener('activate', event => event.waitUntil(clients.claim()));)"});
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        navigator.serviceWorker.register('/sw.js').then(() => navigator.serviceWorker.ready).then(registration =>
            registration.showNotification('T', {body: 'B', tag: 'g', actions: [{action: 'reply', title: 'Reply'}]}))
        .then(() => fetch('/clicked?shown'), e => fetch('/clicked?' + e.name));
    </script>)"});
    auto view = makeView();
    view->load(server.url("/"));

    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 20));
    EXPECT_EQ(clickedQuery, GetParam().outcome);
    if (!GetParam().originGranted) {
        runFor(0.5);
        EXPECT_TRUE(notes.received.empty());
        return;
    }
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 1; }, 10));
    const auto note = notes.received.back();
    EXPECT_EQ(note.workspaceID, "ws");
    EXPECT_EQ(note.title, "T");
    EXPECT_EQ(note.body, "B");
    EXPECT_EQ(note.tag, "g");
    EXPECT_EQ(note.origin, "http://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(note.hash, view->hash());
    EXPECT_FALSE(note.shim);
    EXPECT_TRUE(WebNotifier::click(note.id)) << "a click reaches the page's note";
}

INSTANTIATE_TEST_SUITE_P(Origins, ServiceWorkerNote,
                         testing::Values(WorkerNote{"GrantedOrigin", true, "shown"},
                                         WorkerNote{"OtherOrigin", false, "TypeError"}),
                         [](const testing::TestParamInfo<WorkerNote>& info) { return info.param.name; });

// Answers each worker note at once, as the desktop's server would, so the worker goes on.
class AnsweringNotes : public WebNotificationHost {
  public:
    std::vector<NotificationInfo> received;
    void receiveWebNotification(const NotificationInfo& note) override { received.push_back(note); }
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply reply) override {
        received.push_back(note);
        reply.answer(static_cast<std::uint32_t>(received.size()));
    }
    std::optional<NotificationInfo> titled(const std::string& title) const {
        for (const auto& note : received)
            if (note.title == title) return note;
        return std::nullopt;
    }
};

// Two workspaces on one site share its workers. One page has two: it posts to the first, which answers with a
// note, and then starts the second, which shows a note no page posted to it for. That note is not the posting
// page's but goes to the workspace that shows notes and was in front last, the other one.
TEST_F(WebNotificationTest, AWorkersNoteGoesToThePageThatPostedToThatWorkerNotToAnyWorkerOfTheSite) {
    records.pads["pad-2"] = WebPadInfo{"app.example", "ws-2", true, "Other"};
    records.workspaces["ws-2"] = WebWorkspacePrefs{};
    records.addresses = {server.url("/")};
    for (const char* name : {"a", "b"})
        server.serve(
            std::string("/") + name + "/sw.js",
            LoopbackServer::Response{
                .contentType = "application/javascript",
                .body = std::string("self.addEventListener('install', () => self.skipWaiting());") +
                        (name == std::string("a") ? R"(self.addEventListener('message', event => event.waitUntil(
                                            self.registration.showNotification('From A', {body: 'a', tag: 'a'}))))"
                                                  : R"(self.addEventListener('activate', event => event.waitUntil(
                                            self.registration.showNotification('From B', {body: 'b', tag: 'b'}))))")});
    server.serve("/other", LoopbackServer::Response{.body = "other"});
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        const pause = () => new Promise(done => setTimeout(done, 50));
        (async () => {
            const a = await navigator.serviceWorker.register('/a/sw.js', {scope: '/a/'});
            while (!a.active) await pause();
            a.active.postMessage('go');
            while (!(await a.getNotifications()).length) await pause();
            await navigator.serviceWorker.register('/b/sw.js', {scope: '/b/'});
        })();
    </script>)"});
    AnsweringNotes answering;
    EngineNotificationBus bus(
        MainLoopScheduler::shared(), {NotificationInfo::kMaxTitleCharacters, NotificationInfo::kMaxBodyCharacters},
        [this](const EngineDesktopNote& note, EngineNotificationBus::Answer answer) {
            seams.workerNotes.place(note, std::move(answer));
        },
        [this] { seams.workerNotes.engineGaveUp(); });
    PadWebView other(environment({.notifications = &answering}), "pad-2", "app.example");
    ASSERT_TRUE(loadAndWait(other, server.url("/other")));
    seams.workerNotes.inFront("ws-2");

    auto poster = std::make_unique<PadWebView>(environment({.notifications = &answering}), "pad-1", "app.example");
    gtk_container_add(GTK_CONTAINER(window), poster->rootWidget());
    gtk_widget_show_all(window);
    poster->load(server.url("/"));

    ASSERT_TRUE(runUntil([&] { return answering.titled("From A") && answering.titled("From B"); }, 30))
        << answering.received.size() << " notes";
    EXPECT_EQ(answering.titled("From A")->workspaceID, "ws") << "its page posted to that worker";
    EXPECT_EQ(answering.titled("From B")->workspaceID, "ws-2") << "no page posted to that worker";
}

// The engine here finds no notification server, so it drops the notes a worker shows by itself, as it does for
// the rest of a run once its wait for the server ran out. Told so, the pads find each such note on the page
// whose worker lists it, now and after each message the page posts to its worker, and take it as its own.
TEST_F(WebNotificationTest, NotesTheEngineDroppedAreFoundOnThePageWhoseWorkerShowedThem) {
    records.addresses = {server.url("/inbox")};
    server.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = R"(
        self.addEventListener('install', () => self.skipWaiting());
        self.addEventListener('activate', event => event.waitUntil(clients.claim()));
        self.addEventListener('message', event => event.waitUntil(
            self.registration.showNotification(event.data, {body: 'from the bot', tag: event.data})
                .then(() => fetch('/raised'))));)"});
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        navigator.serviceWorker.register('/sw.js').then(() => navigator.serviceWorker.ready)
            .then(registration => { window.post = title => registration.active.postMessage(title); fetch('/ready'); });
    </script>)"});
    server.serve("/ready", LoopbackServer::Response{.body = "ok"});
    server.serve("/raised", LoopbackServer::Response{.body = "ok"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    ASSERT_TRUE(runUntil([&] { return server.hits("/ready") == 1; }, 20));

    run(view->engineView(), "post('First'); 1");
    ASSERT_TRUE(runUntil([&] { return server.hits("/raised") == 1; }, 20)) << "the worker showed its note";
    seams.workerNotes.engineGaveUp();
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 1; }, 20)) << "found on the page";
    EXPECT_EQ(notes.received[0].title, "First");
    EXPECT_EQ(notes.received[0].body, "from the bot");
    EXPECT_EQ(notes.received[0].tag, "First");
    EXPECT_EQ(notes.received[0].workspaceID, "ws");
    EXPECT_FALSE(notes.replies[0].answer) << "no engine waits to hear of it";

    run(view->engineView(), "post('Second'); 1");
    ASSERT_TRUE(runUntil([&] { return notes.received.size() == 2; }, 20)) << "found after the page's message";
    EXPECT_EQ(notes.received[1].title, "Second");
    runFor(WorkerNotes::kLookLastSeconds + 0.5);
    EXPECT_EQ(notes.received.size(), 2u) << "each once, however often the page is looked at";
}

// Only notifications are allowed; the page's other requests are refused without asking anyone.
TEST_F(WebNotificationTest, OtherPermissionRequestsAreRefused) {
    server.serve("/", LoopbackServer::Response{.body = R"(<script>
        function go() {
            navigator.geolocation.getCurrentPosition(function () { fetch('/clicked?geo=allowed'); },
                function (e) { fetch('/clicked?geo=' + e.code); });
        }
    </script>)"});
    auto view = makeView();
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    run(view->engineView(), "go(); 1");
    ASSERT_TRUE(runUntil([&] { return server.hits("/clicked") == 1; }, 10));
    EXPECT_EQ(clickedQuery, "geo=1"); // PERMISSION_DENIED
}

} // namespace
