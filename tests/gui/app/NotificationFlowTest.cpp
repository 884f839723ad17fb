// The real program under Xvfb with a notification server and a tray watcher written here: a page in a pad
// raises a web notification, the desktop receives it, the tray image turns to its unread look, and a click on
// the notification reaches the page and shows its workspace.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/NotificationInfo.hpp"
#include "state/RecordJson.hpp"
#include "support/BusPeer.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"
#include "web/notifications/WorkerNotes.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tav::test;
using tav::PadInfo;
using tav::PadInfoMap;
using tav::WorkspaceGroup;
using tav::WorkspaceInfos;
using tav::WorkspacePrefs;

namespace {

constexpr const char* workspaceID = "NOTES_4242";

// The page waits for the test's word (so the tray image can be read before anything is unread), telling its
// notification permission as it asks, then runs `raise`, which raises a notification, keeps it reachable and
// tells the server.
std::string pageWith(const std::string& raise) {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Notes</title>
<style>html, body { margin: 0; height: 100%; background: #ffffff; }</style><script>
async function waitForGo() {
    for (;;) {
        const answer = await fetch("/go?" + Notification.permission);
        if ((await answer.text()) === "go") return;
        await new Promise(done => setTimeout(done, 200));
    }
}
waitForGo().then(async () => {
)" + raise +
           R"(
});
</script></head><body>notes</body></html>)";
}

// The program asks for the permission itself once the page has loaded; the engine answers a page's own
// request made outside a user gesture with "denied", which the page here ignores as many pages do.
const std::string engineNotification = R"(
    await Notification.requestPermission();
    window.note = new Notification("Hello", {body: "World"});
    window.note.onclick = () => fetch("/clicked");
    await fetch("/raised");
)";

// In a badge-only workspace the program asks for nothing, so the page asks on a click, as pages must.
const std::string engineNotificationOnClick = R"(
    document.body.addEventListener("click", async () => {
        await Notification.requestPermission();
        window.note = new Notification("Hello", {body: "World"});
        await fetch("/raised");
    }, {once: true});
    await fetch("/armed");
)";

// Thousands of notifications as fast as the page can make them.
const std::string engineFlood = R"(
    await Notification.requestPermission();
    for (let i = 0; i < 3000; ++i) new Notification("Flood " + i, {body: "again"});
    await fetch("/raised");
)";

// A worker that takes over its page at once; a message from the page makes it show a note of its own.
const std::string serviceWorker = R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
self.addEventListener("message", event => event.waitUntil(
    self.registration.showNotification(event.data.title, {body: event.data.body, tag: event.data.tag})
        .then(() => fetch("/raised"))));
self.addEventListener("notificationclick", event => event.waitUntil(fetch("/workerclicked")));
)";

// Chat clients show their notes through the service worker's registration once a worker is registered; the page
// says when it has the focus.
const std::string workerNotification = R"(
    window.addEventListener("focus", () => fetch("/focused"));
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    await registration.showNotification("Hello", {body: "World", tag: "chat"});
    await fetch("/raised");
)";

// Chat clients also post each message to their worker, which shows the note itself in its own scope, where no
// page script runs; a click reaches the worker's notificationclick, which tells the server.
const std::string workerOwnNotification = R"(
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    registration.active.postMessage({title: "Mention", body: "from the bot", tag: "room-1"});
)";

const std::string shimMessage = R"(
    window.__handleNotficationShim = id => fetch("/clicked?id=" + id);
    document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
        {name: "pushNotification", body: {id: "7", title: "Hi", body: "there"}})}));
    await fetch("/raised");
)";

// Large notes as fast as the page can make them, each title and body ten million characters: from the engine,
// or through the message bridge.
const std::string largeEngineNotes = R"(
    await Notification.requestPermission();
    const big = "x".repeat(10 * 1024 * 1024);
    for (let i = 0; i < 5; ++i) {
        new Notification(big + i, {body: big});
        await new Promise(done => setTimeout(done, 20));
    }
    await fetch("/raised");
)";
const std::string largeBridgeNotes = R"(
    const big = "x".repeat(10 * 1024 * 1024);
    const detail = JSON.stringify({name: "pushNotification", body: {id: "1000", title: big, body: big}});
    for (let i = 0; i < 60; ++i) {
        document.dispatchEvent(new CustomEvent("tavloren-message", {detail: detail}));
        await new Promise(done => setTimeout(done, 20));
    }
    new Notification("Done", {body: "flood over"});
    await fetch("/raised");
)";

// Three calm seconds; a hundred messages a second, each just under the bridge's size bound, for five seconds;
// once the page has stopped and waited a little, one more note; then, on the test's word, the flood again
// until the end, telling each hundred.
const std::string floodUnderTheBound = R"(
    const big = "x".repeat(250000);
    async function flood(seconds, told) {
        let sent = 0;
        const start = performance.now();
        for (let now = start; now < start + seconds * 1000; now = performance.now()) {
            for (; sent < (now - start) / 10; ++sent) {
                document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
                    {name: "pushNotification", body: {id: String(1000 + sent), title: "Flood", body: big}})}));
                if (told && sent % 100 == 99) fetch(told);
            }
            await new Promise(done => setTimeout(done, 10));
        }
        return sent;
    }
    await new Promise(done => setTimeout(done, 3000));
    await fetch("/calm");
    await fetch("/flooded?" + await flood(5));
    await new Promise(done => setTimeout(done, 2000));
    document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
        {name: "pushNotification", body: {id: "1", title: "Done", body: "flood over"}})}));
    await fetch("/raised");
    while ((await (await fetch("/again")).text()) !== "go")
        await new Promise(done => setTimeout(done, 200));
    await flood(3600, "/flooding");
)";

// Two thousand messages a second over the size bound, for three seconds: each is refused in the page's
// process and only its size reaches the program.
const std::string floodOverTheBound = R"(
    const detail = JSON.stringify({name: "pushNotification", body: {id: "5", title: "x".repeat(300000)}});
    let sent = 0;
    const end = performance.now() + 3000;
    while (performance.now() < end) {
        for (let k = 0; k < 200; ++k, ++sent)
            document.dispatchEvent(new CustomEvent("tavloren-message", {detail: detail}));
        await new Promise(done => setTimeout(done, 100));
    }
    await fetch("/flooded?" + sent);
    await fetch("/raised");
)";

// Notes whose language and direction fields are a hundred and twenty-five thousand characters each, posted
// within the bridge's budget; once the page has waited a little, one more note.
const std::string notesWithLongFields = R"(
    const lang = "x".repeat(60000), dir = "y".repeat(60000);
    for (let i = 0; i < 100; ++i) {
        document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
            {name: "pushNotification", body: {id: String(2000 + i), title: "Note", lang: lang, dir: dir}})}));
        await new Promise(done => setTimeout(done, 500));
    }
    await new Promise(done => setTimeout(done, 2000));
    document.dispatchEvent(new CustomEvent("tavloren-message", {detail: JSON.stringify(
        {name: "pushNotification", body: {id: "1", title: "Done", lang: "de", dir: "rtl"}})}));
    await fetch("/raised");
)";

// More engine notes than a workspace keeps, then the count of those the program closed, over and over.
const std::string pastTheCap = R"(
    await Notification.requestPermission();
    let closed = 0;
    window.notes = [];
    for (let i = 0; i < 510; ++i) {
        const note = new Notification("Note " + i);
        note.onclose = () => ++closed;
        window.notes.push(note);
    }
    await fetch("/raised");
    for (;;) {
        await fetch("/closed?" + closed);
        await new Promise(done => setTimeout(done, 200));
    }
)";

// Calls the program's own D-Bus method, answered from its main loop, one call after another, and keeps the
// slowest answer: a main loop that stalls shows as a slow one.
class MainLoopProbe {
  public:
    MainLoopProbe() : state_(std::make_shared<State>()) {
        state_->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    }
    ~MainLoopProbe() {
        state_->stopped = true;
        runUntil([this] { return !state_->inFlight; }, 10);
        g_clear_object(&state_->bus);
    }

    // Until the program answers at all (its start-up over).
    bool waitForAnswer(double seconds) {
        ask();
        return runUntil([this] { return state_->answers > 0; }, seconds);
    }
    void start() {
        state_->slowest = 0;
        state_->answers = 0;
        state_->probing = true;
        if (!state_->inFlight) ask();
    }
    double slowest() const { return state_->slowest; }
    int answers() const { return state_->answers; }

    // How long one call of its own, sent now, waits for its answer; `bound` when it waited that long.
    double answerTime(double bound) const {
        struct Call {
            bool done = false;
        };
        auto call = std::make_shared<Call>();
        const gint64 sent = g_get_monotonic_time();
        g_dbus_connection_call(
            state_->bus, "app.tavloren.Tavloren", "/app/tavloren/Tavloren", "app.tavloren.Tavloren.TimingSupport",
            "FocusedWorkspaceTooltip", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, int(bound * 1000), nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<Call>> call(static_cast<std::shared_ptr<Call>*>(data));
                if (GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr))
                    g_variant_unref(value);
                (*call)->done = true;
            },
            new std::shared_ptr<Call>(call));
        runUntil([&] { return call->done; }, bound);
        return std::min(bound, double(g_get_monotonic_time() - sent) / G_USEC_PER_SEC);
    }

  private:
    struct State {
        GDBusConnection* bus = nullptr;
        bool inFlight = false, stopped = false, probing = false;
        double slowest = 0;
        int answers = 0;
    };

    void ask() { send(state_); }

    static void send(const std::shared_ptr<State>& state) {
        state->inFlight = true;
        struct Call {
            std::shared_ptr<State> state;
            gint64 sent;
        };
        auto* call = new Call{state, g_get_monotonic_time()};
        g_dbus_connection_call(
            state->bus, "app.tavloren.Tavloren", "/app/tavloren/Tavloren", "app.tavloren.Tavloren.TimingSupport",
            "FocusedWorkspaceTooltip", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call> call(static_cast<Call*>(data));
                auto& state = *call->state;
                GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                const double seconds = double(g_get_monotonic_time() - call->sent) / G_USEC_PER_SEC;
                state.inFlight = false;
                if (value) {
                    g_variant_unref(value);
                    ++state.answers;
                }
                // An unanswered call counts as the time it waited.
                if (state.probing) state.slowest = std::max(state.slowest, seconds);
                if (state.stopped || (!state.probing && value)) return;
                g_timeout_add(
                    20,
                    [](gpointer data) {
                        std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(data));
                        if (!(*state)->stopped) send(*state);
                        return G_SOURCE_REMOVE;
                    },
                    new std::shared_ptr<State>(call->state));
            },
            call);
    }

    std::shared_ptr<State> state_;
};

// The bound on the slowest answer while a page floods the program. A frozen loop stalls for seconds, as long as
// the flood goes on; a loaded machine's slow turn grows with its calm figure, the slowest answer in the same run
// while the page did nothing. Never under a second, which a quiet machine stays far below.
double floodBound(double calm) { return std::clamp(30 * calm, 1.0, 4.0); }

// The program's resident memory in MiB, from /proc.
long residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

struct Colour {
    double r = 0, g = 0, b = 0;
};

// The mean colour of the visible pixels of the largest pixmap of an IconPixmap value, a(iiay) in ARGB
// network order.
std::optional<Colour> meanColour(GVariant* pixmaps) {
    if (!pixmaps || !g_variant_is_of_type(pixmaps, G_VARIANT_TYPE("a(iiay)"))) return std::nullopt;
    std::optional<Colour> best;
    int bestArea = 0;
    for (gsize i = 0; i < g_variant_n_children(pixmaps); ++i) {
        GVariant* child = g_variant_get_child_value(pixmaps, i);
        gint32 width = 0, height = 0;
        GVariant* bytes = nullptr;
        g_variant_get(child, "(ii@ay)", &width, &height, &bytes);
        gsize length = 0;
        const auto* data = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &length, 1));
        if (width * height > bestArea && length >= static_cast<gsize>(width) * height * 4) {
            Colour sum;
            double weight = 0;
            for (gsize p = 0; p < static_cast<gsize>(width) * height; ++p) {
                const double alpha = data[p * 4] / 255.0;
                sum.r += data[p * 4 + 1] * alpha;
                sum.g += data[p * 4 + 2] * alpha;
                sum.b += data[p * 4 + 3] * alpha;
                weight += alpha;
            }
            if (weight > 0) {
                best = Colour{sum.r / weight, sum.g / weight, sum.b / weight};
                bestArea = width * height;
            }
        }
        g_variant_unref(bytes);
        g_variant_unref(child);
    }
    return best;
}

// The unread look is red-ish; the plain one is grey and the badge-only one yellow-ish.
bool redish(const Colour& c) { return c.r > c.g + 30 && c.r > c.b + 30; }

std::string focusedWorkspace() {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains("currFocusedWorkspace") && (*prefs)["currFocusedWorkspace"].is_string()
               ? (*prefs)["currFocusedWorkspace"].get<std::string>()
               : "";
}

class NotificationFlow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(notifications.start());
        ASSERT_TRUE(tray.start());
        web.serve("/go", [this](const std::string&, const std::string& query) {
            permission = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = go ? "go" : "wait"};
        });
        web.serve("/clicked", [this](const std::string&, const std::string& query) {
            clickedQuery = query;
            return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
        });
        web.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = serviceWorker});
        for (const char* path : {"/raised", "/armed", "/focused", "/workerclicked", "/flooding", "/calm", "/listed"})
            web.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    }

    bool engineGaveUpWorkerNotes() const {
        for (const auto& line : app->outputLines())
            if (line.find("The engine gave up its service workers' notes") != std::string::npos) return true;
        return false;
    }

    // One workspace whose main pad shows the page; unless `focused`, the index page is the one shown.
    void launchWith(const std::string& raise, bool badgeOnly, bool focused = false) {
        launchPage(pageWith(raise), badgeOnly, focused);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(runUntil([this] { return web.hits("/go") > 0; }, 60)) << "the pad loads its page";
        ASSERT_TRUE(runUntil([this] { return (before = trayColour()).has_value(); }, 30))
            << "the status item shows an image";
        ASSERT_FALSE(redish(*before)) << "nothing is unread yet";
        redBefore = redPixels();
    }

    void launchPage(const std::string& page, bool badgeOnly, bool focused) {
        web.serve("/notes", LoopbackServer::Response{.body = page});

        PadInfo pad;
        pad.padID = "PAD-NOTES-1";
        pad.domainID = "127.0.0.1";
        pad.workspaceID = workspaceID;
        pad.isMainPad = true;
        pad.padURL = web.url("/notes");
        pad.padOrigURL = pad.padURL;
        pad.padPosition = tav::PadPosition(6);
        pad.zoom = 1.0;
        PadInfoMap pads;
        pads.insert_or_assign(pad.padID, pad);
        writeStoredDocument("padInfos", tav::record_json::encodePadInfos(pads));

        WorkspaceInfos infos;
        infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = std::string(workspaceID)});
        WorkspacePrefs prefs;
        prefs.id = workspaceID;
        prefs.badgeOnly = badgeOnly;
        prefs.privateMode = false;
        prefs.autoRefresh = false;
        infos.workspacePrefs.insert_or_assign(workspaceID, prefs);
        writeStoredDocument("workspaceInfos", tav::record_json::encodeWorkspaceInfos(infos));
        if (focused) {
            tav::GlobalPrefs global;
            global.currFocusedWorkspace = workspaceID;
            writeStoredDocument("globalPrefs", tav::record_json::encodeGlobalPrefs(global));
        }

        app.emplace();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([this] { return !tray.registrations().empty(); }, 30)) << "the status item registers";
    }

    std::optional<Colour> trayColour() {
        auto pixmaps = tray.itemProperty(tray.registrations().front(), "IconPixmap");
        return meanColour(pixmaps.get());
    }

    // The sidebar's unread badge is a pure red dot; nothing else on the test screen is that red.
    static int redPixels() {
        return countScreenPixels([](const Rgb& p) { return p.r > 230 && p.g < 30 && p.b < 30; });
    }

    bool sidebarBadged() const { return redPixels() >= redBefore + 5; }

    // The permission the page reports each time it waits for the word.
    bool permissionGranted() {
        return runUntil([this] { return permission == "granted"; }, 30);
    }

    bool trayRed() {
        auto now = trayColour();
        return now && redish(*now);
    }

    FakeNotificationServer notifications;
    FakeStatusNotifierWatcher tray;
    LoopbackServer web;
    bool go = false;
    std::optional<ProgramUnderTest> app;
    std::optional<Colour> before;
    std::string clickedQuery;
    std::string permission;
    int redBefore = 0;
};

TEST_F(NotificationFlow, APageNotificationReachesTheDesktopAndItsClickReachesThePage) {
    launchWith(engineNotification, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the page raised its notification";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "no Notify arrived";
    runFor(1.0);
    const auto received = notifications.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].summary, "Hello");
    EXPECT_EQ(received[0].body, "World");
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 30)) << "the tray image shows the unread note";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 30)) << "the sidebar icon carries the badge";
    EXPECT_NE(focusedWorkspace(), workspaceID);

    notifications.invokeAction(received[0].id, "default");
    EXPECT_TRUE(runUntil([this] { return web.hits("/clicked") == 1; }, 30)) << "the page's onclick ran";
    EXPECT_TRUE(runUntil([] { return focusedWorkspace() == workspaceID; }, 30)) << "the workspace is shown";
    EXPECT_TRUE(runUntil([this] { return !trayRed(); }, 30)) << "the clicked note is no longer unread";
}

TEST_F(NotificationFlow, ABadgeOnlyWorkspaceOnlyMarksTheTray) {
    launchWith(engineNotificationOnClick, true, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(focusedWorkspace(), workspaceID);
    go = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/armed") == 1; }, 30));

    // A click in the page, shown in the pad at the screen's right edge.
    XTestDriver input;
    ASSERT_TRUE(runUntil(
        [&] {
            input.moveTo(1000, 400);
            input.click();
            return runUntil([this] { return web.hits("/raised") == 1; }, 2);
        },
        20))
        << "the page raised its notification";
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 10)) << "the tray image shows the unread note";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 10)) << "the sidebar icon carries the badge";
    runFor(2.0);
    EXPECT_TRUE(notifications.received().empty());
}

// Chat clients raise what arrived while they were away as soon as their first script runs.
TEST_F(NotificationFlow, ANoteRaisedByThePagesFirstScriptReachesTheDesktop) {
    web.serve("/first", [this](const std::string&, const std::string& query) {
        permission = query;
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    launchPage(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Notes</title><script>
fetch("/first?" + Notification.permission);
if (Notification.permission === "granted") new Notification("Early", {body: "while loading"});
</script></head><body>notes</body></html>)",
               false, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([this] { return web.hits("/first") == 1; }, 60)) << "the page's first script ran";
    EXPECT_EQ(permission, "granted");
    EXPECT_TRUE(runUntil(
        [this] {
            const auto received = notifications.received();
            return received.size() == 1 && received[0].summary == "Early";
        },
        30))
        << "the note reaches the desktop";
}

std::string stringHint(const ReceivedNotification& note, const char* name) {
    auto value = note.hint(name);
    return value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)
               ? g_variant_get_string(value.get(), nullptr)
               : "";
}

// The engine would post a worker's note itself, bypassing the program; it is the program's own note instead.
TEST_F(NotificationFlow, AServiceWorkerNoteIsTheProgramsAndItsClickShowsTheWorkspace) {
    launchWith(workerNotification, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the page showed its note";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "no Notify arrived";
    runFor(1.0);
    const auto received = notifications.received();
    ASSERT_EQ(received.size(), 1u) << "the engine posted one of its own";
    EXPECT_EQ(received[0].summary, "Hello");
    EXPECT_EQ(received[0].body, "World");
    EXPECT_EQ(stringHint(received[0], "desktop-entry"), TAV_APP_ID);
    EXPECT_TRUE(received[0].hint("image-data")) << "the workspace's icon";
    const auto quiet = received[0].hint("suppress-sound");
    EXPECT_TRUE(quiet && g_variant_get_boolean(quiet.get()));
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 30)) << "the tray image shows the unread note";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 30)) << "the sidebar icon carries the badge";
    EXPECT_NE(focusedWorkspace(), workspaceID);

    const int focusedBefore = web.hits("/focused");
    notifications.invokeAction(received[0].id, "default");
    EXPECT_TRUE(runUntil([] { return focusedWorkspace() == workspaceID; }, 30)) << "the workspace is shown";
    EXPECT_TRUE(runUntil([&] { return web.hits("/focused") > focusedBefore; }, 30)) << "the page has the focus";
    EXPECT_TRUE(runUntil([this] { return !trayRed(); }, 30)) << "the clicked note is no longer unread";
}

// A worker's note, raised through its registration by the page or by the worker in its own scope.
struct WorkerRaise {
    const char* name;
    const std::string* script;
};

void PrintTo(const WorkerRaise& c, std::ostream* os) { *os << c.name; }

struct BadgeOnlyWorkspaces : NotificationFlow, testing::WithParamInterface<WorkerRaise> {};

TEST_P(BadgeOnlyWorkspaces, AServiceWorkerNoteOnlyMarksTheTray) {
    launchWith(*GetParam().script, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the page showed its note";
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 30)) << "the tray image shows the unread note";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 30)) << "the sidebar icon carries the badge";
    runFor(2.0);
    EXPECT_TRUE(notifications.received().empty());
}

INSTANTIATE_TEST_SUITE_P(Raised, BadgeOnlyWorkspaces,
                         testing::Values(WorkerRaise{"ByThePage", &workerNotification},
                                         WorkerRaise{"ByTheWorkerItself", &workerOwnNotification}),
                         [](const testing::TestParamInfo<WorkerRaise>& info) { return info.param.name; });

// The engine posts a note the worker shows in its own scope past every view; it is the program's note of the
// workspace whose page owns the worker instead, and its click still reaches the worker, whether the server
// tells the click only to the connection that posted the note or to everyone.
struct WorkerNoteClicks : NotificationFlow, testing::WithParamInterface<FakeNotificationServer::Signals> {};

TEST_P(WorkerNoteClicks, ANoteAServiceWorkerShowsByItselfIsTheWorkspacesNote) {
    notifications.setSignals(GetParam());
    launchWith(workerOwnNotification, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the worker showed its note";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "no Notify arrived";
    runFor(1.0);
    const auto received = notifications.received();
    ASSERT_EQ(received.size(), 1u) << "one desktop note for the worker's one note";
    EXPECT_EQ(received[0].appName, "Tavloren");
    EXPECT_EQ(received[0].summary, "Mention");
    EXPECT_EQ(received[0].body, "from the bot");
    EXPECT_EQ(stringHint(received[0], "desktop-entry"), TAV_APP_ID);
    EXPECT_TRUE(received[0].hint("image-data")) << "the workspace's icon";
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 30)) << "the tray image shows the unread note";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 30)) << "the sidebar icon carries the badge";
    EXPECT_NE(focusedWorkspace(), workspaceID);

    notifications.invokeAction(received[0].id, "default");
    EXPECT_TRUE(runUntil([] { return focusedWorkspace() == workspaceID; }, 30)) << "the workspace is shown";
    // On a loaded machine the engine can give up its workers' notes; the program then finds the note on the
    // page itself, and such a note's click reaches the workspace but has no road back to the worker.
    if (!engineGaveUpWorkerNotes())
        EXPECT_TRUE(runUntil([this] { return web.hits("/workerclicked") == 1; }, 30)) << "the worker heard the click";
    EXPECT_TRUE(runUntil([this] { return !trayRed(); }, 30)) << "the clicked note is no longer unread";
}

INSTANTIATE_TEST_SUITE_P(Servers, WorkerNoteClicks,
                         testing::Values(FakeNotificationServer::Signals::toPoster,
                                         FakeNotificationServer::Signals::toEveryone),
                         [](const testing::TestParamInfo<FakeNotificationServer::Signals>& info) {
                             return info.param == FakeNotificationServer::Signals::toPoster ? "ToThePoster"
                                                                                            : "ToEveryone";
                         });

// Two workspaces on one site share its store, so the pages of both list what its worker shows. The first
// workspace's page only registers the worker; the second's posts it a message, and the note the worker shows
// in answer is the second's: its click shows that workspace.
TEST_F(NotificationFlow, AWorkerNoteGoesToTheWorkspaceWhosePagePostedToTheWorker) {
    const std::string registerOnly = R"(
    await navigator.serviceWorker.register("/sw.js");
    await navigator.serviceWorker.ready;
    await fetch("/armed");
)";
    web.serve("/first", LoopbackServer::Response{.body = pageWith(registerOnly)});
    web.serve("/second", LoopbackServer::Response{.body = pageWith(workerOwnNotification)});
    writeWorkspaces({{"WORKER_first", "PAD-WORKER_first", web.url("/first")},
                     {"WORKER_second", "PAD-WORKER_second", web.url("/second")}},
                    std::nullopt);
    app.emplace();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(runUntil([this] { return web.hits("/first") > 0 && web.hits("/second") > 0; }, 60))
        << "both pads load their pages";
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/armed") > 0 && web.hits("/raised") > 0; }, 30))
        << "the first page registered the worker and the worker showed the second page's note";
    ASSERT_TRUE(runUntil([this] { return notifications.received().size() == 1; }, 30)) << "the worker's note";
    notifications.invokeAction(notifications.received()[0].id, "default");
    EXPECT_TRUE(runUntil([] { return focusedWorkspace() == "WORKER_second"; }, 30))
        << "the note's workspace is shown: " << focusedWorkspace();
}

// A worker's notes stand alone on the desktop, one after another at the pace the server answers. A quit while
// a burst of them still waits for the server drops the rest, and says how many: with those the server took,
// they make every note the worker showed.
TEST_F(NotificationFlow, AQuitWhileABurstOfWorkerNotesWaitsForTheServerCountsThoseItDrops) {
    constexpr int burst = 40;
    const std::string warmThenBurst = R"(
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    registration.active.postMessage({title: "First", body: "alone", tag: "first"});
    while ((await (await fetch("/burst")).text()) !== "go")
        await new Promise(done => setTimeout(done, 200));
    for (let i = 0; i < )" + std::to_string(burst) +
                                      R"(; ++i)
        registration.active.postMessage({title: "Burst " + i, body: "note " + i, tag: "burst-" + i});
    // Listed once the engine has taken each note in hand, and handed it to the program.
    while ((await registration.getNotifications()).length < )" +
                                      std::to_string(1 + burst) + R"()
        await new Promise(done => setTimeout(done, 100));
    await fetch("/listed");
)";
    bool burstNow = false;
    web.serve("/burst", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = burstNow ? "go" : "wait"};
    });
    launchWith(warmThenBurst, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;
    ASSERT_TRUE(runUntil([this] { return notifications.received().size() == 1; }, 30)) << "the first note shows";

    // From here on the server takes each note and never answers: one is under way, the rest wait their turn.
    notifications.stopAnswering();
    burstNow = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/listed") == 1; }, 60)) << "the worker showed them all";
    ASSERT_TRUE(runUntil([this] { return notifications.received().size() == 2; }, 30)) << "the first of the burst";

    ASSERT_TRUE(app->terminate());
    int dropped = -1;
    for (const auto& line : app->outputLines())
        if (const auto at = line.find("Quitting drops "); at != std::string::npos)
            dropped = std::stoi(line.substr(at + std::string("Quitting drops ").size()));
    ASSERT_GE(dropped, 0) << "the quit tells what it drops";
    EXPECT_EQ(dropped + int(notifications.received().size()), 1 + burst) << "no note lost without a word";
}

// Another process of the user, calling the notification server's method on the program's connection.
class NotificationCaller final : public BusPeer {
  public:
    ~NotificationCaller() override { stop(); }

    // Notify with the texts given, on `destination`; the answer is read through answered() and number().
    void notify(const std::string& destination, const std::string& title, const std::string& body) {
        runOnPeer([&] {
            g_dbus_connection_call(
                connection(), destination.c_str(), "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                "Notify",
                g_variant_new("(susssasa{sv}i)", "caller", 0u, "", title.c_str(), body.c_str(), nullptr, nullptr, -1),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 25000, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    auto* self = static_cast<NotificationCaller*>(data);
                    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                    if (reply) {
                        guint32 number = 0;
                        g_variant_get(reply, "(u)", &number);
                        self->number_ = number;
                        g_variant_unref(reply);
                    }
                    self->answer_ = reply ? Answer::number : Answer::error;
                },
                this);
        });
    }

    enum class Answer { none, number, error };
    Answer answer() const { return answer_; }
    std::uint32_t number() const { return number_; }

  protected:
    GVariant* onCall(const std::string&, const std::string&, const std::string&, GVariant*) override { return nullptr; }

  private:
    std::atomic<Answer> answer_{Answer::none};
    std::atomic<std::uint32_t> number_{0};
};

// The bus caller gate sends another process's first call on to the program's own name, so it arrives with the
// program's name as its sender, as the engine's own calls do; it still never passes as the engine's note.
TEST_F(NotificationFlow, AnotherProcessCannotPostANoteAsAWorkspaces) {
    launchWith(workerOwnNotification, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the worker showed its note";
    ASSERT_TRUE(runUntil([this] { return notifications.received().size() == 1; }, 30)) << "the worker's note";

    // The texts of a note the workspace's worker lists, so the program would take it as the workspace's.
    NotificationCaller caller;
    caller.notify(TAV_APP_ID, "Mention", "from the bot");
    ASSERT_TRUE(runUntil([&] { return caller.answer() != NotificationCaller::Answer::none; }, 30));
    EXPECT_EQ(caller.answer(), NotificationCaller::Answer::error) << "answered with the number " << caller.number();
    runFor(1.0);
    EXPECT_EQ(notifications.received().size(), 1u) << "no desktop note in the workspace's name";
}

TEST_F(NotificationFlow, AMessageFromThePageShimReachesTheDesktop) {
    // The engine always defines window.Notification before any page script runs, so a real page never reaches
    // the shim by itself; the page posts the shim's message as the shim would.
    launchWith(shimMessage, false);
    ASSERT_FALSE(HasFatalFailure());
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the page posted its message";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 10)) << "no Notify arrived";
    runFor(1.0);
    const auto received = notifications.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].summary, "Hi");
    EXPECT_EQ(received[0].body, "there");
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 10));

    // The click goes back to the page through the shim's handler, with the page's own id.
    notifications.invokeAction(received[0].id, "default");
    EXPECT_TRUE(runUntil([this] { return web.hits("/clicked") == 1; }, 10)) << "the shim's handler ran";
    EXPECT_EQ(clickedQuery, "id=7");
    EXPECT_TRUE(runUntil([] { return focusedWorkspace() == workspaceID; }, 10)) << "the workspace is shown";
}

// A server that owns the name and never answers, and a page that floods it: the program stays free (it takes
// SIGTERM and quits cleanly), the desktop sees a call or two rather than a queue, and the badges still count.
TEST_F(NotificationFlow, AFloodAgainstASilentServerNeitherFreezesTheProgramNorQueuesOnTheBus) {
    notifications.stopAnswering();
    launchWith(engineFlood, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 60)) << "the page finished its flood";
    // The tray turns red at the first note and the sidebar is drawn once the program has taken in the whole flood;
    // under the sanitizers and load either has come more than 20 s after the page finished.
    EXPECT_TRUE(runUntil([this] { return trayRed(); }, 60)) << "the notes are counted";
    EXPECT_TRUE(runUntil([this] { return sidebarBadged(); }, 60)) << "the sidebar icon carries the badge";
    // Each call waits out its time-out before the next goes; thousands never reach the bus.
    EXPECT_GE(notifications.callCount(), 1);
    EXPECT_LT(notifications.callCount(), 10);
    EXPECT_TRUE(app->terminate()) << "a blocked main loop would sit on SIGTERM";
}

} // namespace

namespace {

// Ten-megabyte messages through the bridge are refused in the page's own process: the program's main loop
// answers throughout.
TEST_F(NotificationFlow, LargeBridgeMessagesDoNotStallTheMainLoop) {
    launchWith(largeBridgeNotes, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    MainLoopProbe probe;
    ASSERT_TRUE(probe.waitForAnswer(30)) << "the program answers on the bus";
    // The machine's own figure: the slowest of fifty answers while the page waits for the word.
    probe.start();
    ASSERT_TRUE(runUntil([&] { return probe.answers() >= 50; }, 60)) << "the program answers while the page waits";
    const double calm = probe.slowest();
    probe.start();
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 120)) << "the page finished its flood";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "the page's last note";
    EXPECT_GT(probe.answers(), 10);
    EXPECT_LT(probe.slowest(), floodBound(calm))
        << "the slowest of " << probe.answers() << " answers; the calm page's slowest " << calm * 1000 << " ms";
    EXPECT_EQ(notifications.received().size(), 1u) << "none of the refused ones";
    std::cout << "calm page: slowest answer " << calm * 1000 << " ms; flood: slowest answer " << probe.slowest() * 1000
              << " ms of " << probe.answers() << ", resident " << residentMiB(app->pid()) << " MiB\n";
}

// A page that posts as fast as it can, each message just under the bridge's size bound: the main loop stays
// free during the flood and answers at once after it, and the page is still heard once it has calmed down.
TEST_F(NotificationFlow, AFloodJustUnderTheSizeBoundNeitherStallsTheMainLoopNorOutlastsThePage) {
    std::string sent;
    web.serve("/flooded", [&](const std::string&, const std::string& query) {
        sent = query;
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    bool again = false;
    web.serve("/again", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = again ? "go" : "wait"};
    });
    launchWith(floodUnderTheBound, false, true);
    ASSERT_FALSE(HasFatalFailure());
    MainLoopProbe probe;
    ASSERT_TRUE(probe.waitForAnswer(30)) << "the program answers on the bus";
    probe.start();
    go = true;
    // The machine's own figure, for comparison: the slowest answer while the page does nothing.
    ASSERT_TRUE(runUntil([this] { return web.hits("/calm") == 1; }, 60)) << "the page waited";
    const double calm = probe.slowest();
    probe.start();

    ASSERT_TRUE(runUntil([&] { return !sent.empty(); }, 180)) << "the page finished its flood";
    const double slowest = probe.slowest();
    const int answers = probe.answers();
    const double afterTheFlood = probe.answerTime(60);
    EXPECT_TRUE(runUntil(
        [this] {
            const auto notes = notifications.received();
            return std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.summary == "Done"; });
        },
        60))
        << "the note after the flood reaches the desktop";
    const double bound = floodBound(calm);
    EXPECT_LT(slowest, bound) << "the slowest of " << answers << " answers during the flood; the calm page's slowest "
                              << calm * 1000 << " ms";
    EXPECT_LT(afterTheFlood, bound) << "the first answer after the flood";
    EXPECT_LE(app->outputCount("page message"), 10) << "refusals are logged with a count, not each";
    const long resident = residentMiB(app->pid());

    // In the middle of the next flood, SIGTERM ends the program as on a quiet day.
    again = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/flooding") >= 2; }, 60)) << "the page floods again";
    const gint64 signalled = g_get_monotonic_time();
    EXPECT_TRUE(app->terminate(20)) << "the program quits cleanly";
    const double quitting = double(g_get_monotonic_time() - signalled) / G_USEC_PER_SEC;
    EXPECT_LT(quitting, 10.0);
    std::cout << "calm page: slowest answer " << calm * 1000 << " ms; flood of " << sent
              << " messages in 5 s: slowest answer " << slowest * 1000 << " ms of " << answers
              << ", answer after the flood " << afterTheFlood * 1000 << " ms, resident " << resident
              << " MiB; SIGTERM during a flood to exit " << quitting * 1000 << " ms\n";
}

// Thousands of refused messages a second leave a few log lines, one of them with the count.
TEST_F(NotificationFlow, ARefusedFloodIsLoggedOnceWithACount) {
    std::string sent;
    web.serve("/flooded", [&](const std::string&, const std::string& query) {
        sent = query;
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    launchWith(floodOverTheBound, false);
    ASSERT_FALSE(HasFatalFailure());
    go = true;

    ASSERT_TRUE(runUntil([&] { return !sent.empty(); }, 120)) << "the page finished its flood";
    ASSERT_GT(std::stoi(sent), 2000);
    EXPECT_TRUE(runUntil([this] { return app->outputCount(" more in the last ") > 0; }, 40))
        << "the count of the refusals is logged";
    EXPECT_LE(app->outputCount("page message"), 10);
    std::cout << sent << " messages refused, " << app->outputCount("page message") << " log lines\n";
}

// The notes a workspace keeps hold their language and direction only as long as those can be: a page
// cannot pin a quarter of a megabyte of text in each.
TEST_F(NotificationFlow, NotesDoNotKeepLongLanguageOrDirectionFields) {
    launchWith(notesWithLongFields, false, true);
    ASSERT_FALSE(HasFatalFailure());
    const long before = residentMiB(app->pid());
    go = true;

    ASSERT_TRUE(runUntil(
        [this] {
            const auto notes = notifications.received();
            return std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.summary == "Done"; });
        },
        180))
        << "the last note reaches the desktop";
    EXPECT_EQ(app->outputCount("Dropped"), 0) << "the page posts within what the program reads, so every note counts";
    const long after = residentMiB(app->pid());
    std::cout << "resident " << before << " MiB before 100 notes with long fields, " << after << " MiB after\n";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' allocator holds freed memory back, so the resident size does not tell";
#endif
    // Kept whole, the 100 notes hold 12 MB of these fields.
    EXPECT_LT(after - before, 6) << "resident " << before << " MiB before the notes, " << after << " MiB after";
}

// Ten-megabyte engine notes reach the desktop cut to what a notification shows.
TEST_F(NotificationFlow, LargeEngineNotesReachTheDesktopCut) {
    launchWith(largeEngineNotes, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;

    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 120)) << "the page finished its flood";
    ASSERT_TRUE(runUntil([this] { return !notifications.received().empty(); }, 30)) << "no Notify arrived";
    for (const auto& note : notifications.received()) {
        EXPECT_EQ(note.summary.size(), tav::NotificationInfo::kMaxTitleCharacters);
        EXPECT_EQ(note.body.size(), tav::NotificationInfo::kMaxBodyCharacters);
    }
    std::cout << "resident " << residentMiB(app->pid()) << " MiB\n";
}

} // namespace

namespace {

// The engine's notes share the notes' cap per workspace: past it the oldest are closed, and the page is told.
TEST_F(NotificationFlow, EngineNotesPastTheWorkspacesCapAreClosedOldestFirst) {
    int closed = -1;
    web.serve("/closed", [&](const std::string&, const std::string& query) {
        closed = std::stoi(query);
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    launchWith(pastTheCap, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;
    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 60)) << "the page raised its notes";
    EXPECT_TRUE(runUntil([&] { return closed >= 10; }, 30)) << "closed: " << closed;
    EXPECT_EQ(closed, 10);
}

} // namespace

namespace {

// Another workspace's page spins for ever once loaded, so it never answers the program's questions. A worker's
// note that no page lists (its page went to another site before the worker showed it) waits for the spinning page
// no longer than the longest wait, and one log line counts it; a note the other page's own worker shows still
// reaches the desktop, and a quit finds no note waiting.
TEST_F(NotificationFlow, NotesWaitForAPageThatNeverAnswersNoLongerThanTheLongestWait) {
    LoopbackServer other;
    const std::string away = other.url("/away");
    // On another site than the other pages (localhost, not 127.0.0.1): a worker runs in a page process of its
    // own site, and none of theirs may stop with the spinning one.
    std::string spin = other.url("/spin");
    spin.replace(spin.find("127.0.0.1"), 9, "localhost");
    other.serve("/spin", LoopbackServer::Response{.body = R"(<!DOCTYPE html><title>Spin</title><script>
addEventListener("load", () => setTimeout(() => {
    const told = new XMLHttpRequest();
    told.open("GET", "/spinning", false);
    told.send();
    for (;;) {}
}, 200));
</script><body>spin</body>)"});
    // Shows its note once its page has gone to the other site.
    web.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
self.addEventListener("message", event => event.waitUntil((async () => {
    while ((await (await fetch("/gone")).text()) !== "yes")
        await new Promise(done => setTimeout(done, 200));
    await self.registration.showNotification("Unlisted", {body: "its page went", tag: "unlisted"});
    await fetch("/raised");
})()));
)"});
    web.serve("/gone", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = other.hits("/arrived") ? "yes" : "no"};
    });
    bool listedNow = false;
    other.serve("/away", LoopbackServer::Response{.body = R"(<!DOCTYPE html><title>Away</title><script>
(async () => {
    while (Notification.permission !== "granted")
        await new Promise(done => setTimeout(done, 200));
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    await fetch("/arrived");
    while ((await (await fetch("/listed")).text()) !== "go")
        await new Promise(done => setTimeout(done, 200));
    registration.active.postMessage({});
})();
</script><body>away</body>)"});
    other.serve("/sw.js", LoopbackServer::Response{.contentType = "application/javascript", .body = R"(
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(clients.claim()));
self.addEventListener("message", event => event.waitUntil(
    self.registration.showNotification("Listed", {body: "by its page", tag: "listed"})));
)"});
    other.serve("/listed", [&](const std::string&, const std::string&) {
        return LoopbackServer::Response{.contentType = "text/plain", .body = listedNow ? "go" : "wait"};
    });
    for (const char* path : {"/spinning", "/arrived"})
        other.serve(path, LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    web.serve("/own", LoopbackServer::Response{.body = pageWith(R"(
    await navigator.serviceWorker.register("/sw.js");
    const registration = await navigator.serviceWorker.ready;
    registration.active.postMessage({});
    location.href = )" + nlohmann::json(away).dump() + R"(;
)")});

    writeWorkspaces(
        {{"WORKER_OWN", "PAD-WORKER_OWN", web.url("/own")}, {"WORKER_SPIN", "PAD-WORKER_SPIN", spin, "localhost"}},
        std::nullopt);
    app.emplace();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(runUntil([&] { return other.hits("/spinning") > 0; }, 60)) << "the other page spins";
    ASSERT_TRUE(permissionGranted()) << "the page's permission: " << permission;
    go = true;
    ASSERT_TRUE(runUntil([&] { return other.hits("/arrived") > 0; }, 60)) << "the page went to the other site";
    ASSERT_TRUE(runUntil([this] { return web.hits("/raised") == 1; }, 30)) << "the worker showed its note";

    const std::string stopped = "Stopped waiting for ";
    std::string line;
    EXPECT_TRUE(runUntil(
        [&] {
            for (const auto& output : app->outputLines())
                if (output.find(stopped) != std::string::npos) line = output;
            return !line.empty();
        },
        tav::WorkerNotes::kWaitSeconds + 60))
        << "the note still waits for the spinning page";
    EXPECT_EQ(app->outputCount(stopped), 1) << "one line";
    EXPECT_NE(line.find(stopped + "1 "), std::string::npos) << line;

    listedNow = true;
    EXPECT_TRUE(runUntil(
        [this] {
            const auto notes = notifications.received();
            return std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n.summary == "Listed"; });
        },
        30))
        << "the note a page lists reaches the desktop while the other page spins";
    for (const auto& note : notifications.received())
        EXPECT_NE(note.summary, "Unlisted") << "no page lists it";
    ASSERT_TRUE(app->terminate());
    EXPECT_EQ(app->outputCount("Quitting drops"), 0) << "no note waits";
}

} // namespace
