// Pad web views in real WebKit under Xvfb, on pages from a loopback server: identity scripts, the
// navigation rules, failed loads, private workspace stores, TLS and the index page's messages.
#include "web/pad/PadWebView.hpp"
#include "platform/Paths.hpp"
#include "platform/Resources.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/TempDir.hpp"
#include "support/WebPadFixture.hpp"
#include "support/XTestDriver.hpp"
#include "web/engine/WebContexts.hpp"
#include "web/find/PadFindBar.hpp"
#include "web/pad/WebContentFactory.hpp"
#include "web/stores/CookieHelper.hpp"
#include "web/stores/PadWebViewDataStores.hpp"
#include "web/stores/WebCacheCleaner.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <vector>

// Xlib's macros clash with names in gtest and glibmm, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace tav;
using namespace tav::test;

namespace {

// The parts of an openSubPad call that the tests compare; the frame and the content maker are
// dropped.
struct SubPad {
    std::string parent, domainID, url;
};

// Stands in for the program around a pad. Callbacks the tests care about are appended to vectors,
// so a test can wait for a size to grow and then check order and count; the remaining ones do
// nothing.
class FakeHost : public WebPadHost {
  public:
    std::vector<std::string> finished, failed, closed;
    std::vector<SubPad> subPads;

    // Only noted down: the view stays alive, so a test can still question it after it asked to be
    // closed.
    void closePad(const std::string& padID, bool) override { closed.push_back(padID); }
    bool openSubPad(const std::string& parent, const std::string& domainID, const std::string& url, std::optional<Rect>,
                    PadContentMaker) override {
        subPads.push_back({parent, domainID, url});
        // Tells the view that the pad was opened although none is made, so a link handed over here
        // is requested from the server by nobody.
        return true;
    }
    void applyRequestedFrame(const std::string&, const std::string&, const Rect&) override {}
    std::vector<std::string> icons;
    // Keeps each reported address in order, repeats included, which lets the icon test pick out
    // the first report after going back.
    void updatePadInfo(const std::string&, const std::string& icon, bool) override { icons.push_back(icon); }
    void padLoadFinished(const std::string& padID) override { finished.push_back(padID); }
    void padLoadFailed(const std::string& padID) override { failed.push_back(padID); }
    std::vector<std::string> typed;
    void keyTyped(const std::string& padID) override { typed.push_back(padID); }
    void padAddressChanged(const std::string&, const std::string&) override {}
    std::vector<std::pair<std::string, double>> zooms;
    void setPadZoom(const std::string& padID, double zoom) override { zooms.emplace_back(padID, zoom); }
    std::vector<bool> freezes;
    void setFreeze(bool freeze) override { freezes.push_back(freeze); }
    void goHome(const std::string&) override {}
    void openCurrPageInExternalBrowser(const std::string&) override {}
    void setPadFullscreen(const std::string&, bool) override {}
    void scheduleLoseFocusAction() override {}
    void openPad(const std::string&, const std::string&) override {}
};

// The result comes back as text, so tests compare with "true" or "0". Scripts run only for their
// effect end in "1" to have a plain value to return.
std::string evaluate(WebKitWebView* view, const std::string& script) {
    return evaluateScript(view, script, ScriptValue::text, 10);
}

// Each test gets a fresh server, window, host and set of records. The usual order is addPad, then
// serve the pages, then makeView and loadAndWait, because a view looks up its pad and workspace
// when it is made.
class PadWebViewTest : public testing::Test, public WebPadFixture<FakeHost> {
  protected:
    LoopbackServer server;
    std::string indexURL = *indexPageURLIn(resources::directory());
    GtkWidget* window = nullptr;

    void SetUp() override {
        // Created but not shown: makeView shows it once a view is inside, and tests that need no
        // visible view never do.
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    }
    // Runs after the test body has ended, when the views held in its local variables are already
    // gone.
    void TearDown() override { gtk_widget_destroy(window); }

    // Registers what a view looks up about its pad. The preferences replace those already stored
    // for the workspace, so a second pad in a private workspace has to pass privateMode again. An
    // existing recipe is left alone, which keeps flags a test set on it beforehand.
    void addPad(const std::string& padID, const std::string& domainID, const std::string& workspaceID,
                bool isMain = true, WebWorkspacePrefs prefs = {}) {
        records.pads[padID] = WebPadInfo{domainID, workspaceID, isMain};
        records.workspaces[workspaceID] = prefs;
        if (!records.cachedRecipe(domainID)) records.addRecipe(domainID);
    }

    // A GtkWindow holds a single child, so at most one view per test may be shown; further ones
    // pass show = false and still load pages.
    std::unique_ptr<PadWebView> makeView(const std::string& padID, const std::string& domainID, bool show = true) {
        auto view = std::make_unique<PadWebView>(environment({.indexPageURL = indexURL}), padID, domainID);
        // Drawing must not depend on a graphics device, which a virtual display does not offer.
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view->engineView()),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        if (show) {
            gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
            gtk_widget_show_all(window);
        }
        return view;
    }

    // Returns true when the load ends either way, so callers must check finished and failed
    // themselves. With one finished load behind it, before is 1 and the next outcome of either
    // kind makes the sum 2.
    bool loadAndWait(PadWebView& view, const std::string& url) {
        // Counted before load(), so an outcome reported from within that call is not missed.
        const std::size_t before = host.finished.size() + host.failed.size();
        view.load(url);
        return runUntil([&] { return host.finished.size() + host.failed.size() > before; }, 20);
    }
};

TEST_F(PadWebViewTest, LoadedPadKnowsItsIdentity) {
    addPad("pad-1", "app.example", "APP.EXAMPLE__team");
    server.serve("/", LoopbackServer::Response{.body = "<html><body>hello</body></html>"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    EXPECT_EQ(host.finished, std::vector<std::string>{"pad-1"});
    EXPECT_TRUE(host.failed.empty());
    // Packing the values into one JSON string also checks their types: padIsMain has to be a real
    // boolean. The workspace shows up as "team", without the "APP.EXAMPLE__" prefix it is stored
    // under.
    EXPECT_EQ(evaluate(view->engineView(),
                       "JSON.stringify([window.__tvAppID, window.__pad.padID, window.__pad.workspaceID, "
                       "window.__pad.padIsMain])"),
              "[\"app.tavloren.Tavloren\",\"pad-1\",\"team\",true]");
}

TEST_F(PadWebViewTest, ControlClickOnRuleMatchedLinkOpensSubPad) {
    addPad("pad-1", "app.example", "ws");
    UrlRule toSubPad;
    toSubPad.actionType = UrlActionType::OpenNewPad;
    toSubPad.urlCond.type = UrlConditionType::Contains;
    toSubPad.urlCond.value = "/other";
    // Set before the view is made, on the recipe that addPad has just registered for this domain.
    records.recipes["app.example"]->urlRules = {toSubPad};
    // With no margin and a block of 400 by 300, the link covers the point (100, 100) that is
    // clicked below.
    server.serve("/", LoopbackServer::Response{.body = "<body style='margin:0'><a id='l' href='/other' "
                                                       "style='display:block;width:400px;height:300px'>other</a>"});
    server.serve("/other", LoopbackServer::Response{.body = "other page"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    // A real Control-click: pages cannot forge the modifiers of a navigation.
    gtk_window_present(GTK_WINDOW(window));
    // The window must be mapped and placed before its origin is asked for, or the click would land
    // elsewhere.
    runFor(0.5);
    int x = 0, y = 0;
    // XTest moves the pointer in screen coordinates, so the position inside the page is added to
    // the view's origin.
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(view->engineView())), &x, &y);
    XTestDriver input;
    // The Control key is sent over a connection of its own, while the click goes through the
    // driver.
    Display* display = XOpenDisplay(nullptr);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    input.moveTo(x + 100, y + 100);
    XTestFakeKeyEvent(display, control, True, 0);
    // Xlib buffers requests. Without the flush and the short pause, the click could reach the
    // server before Control is down.
    XFlush(display);
    runFor(0.1);
    input.click(1);
    runFor(0.1);
    XTestFakeKeyEvent(display, control, False, 0);
    // Closing the connection also sends the buffered key release, so Control does not stay pressed
    // for later tests.
    XCloseDisplay(display);
    ASSERT_TRUE(runUntil([&] { return !host.subPads.empty(); }, 10));
    EXPECT_EQ(host.subPads[0].parent, "pad-1");
    EXPECT_EQ(host.subPads[0].domainID, "app.example");
    EXPECT_EQ(host.subPads[0].url, server.url("/other"));
    runFor(0.3);
    // The click was handed to the host instead of being followed: after a pause long enough for a
    // request, the server has seen none.
    EXPECT_EQ(server.hits("/other"), 0);

    // The same link clicked plainly stays in the pad without asking the rules.
    evaluate(view->engineView(), "document.getElementById('l').click(); 1");
    // Two finished loads are the first page and "/other". Waiting for both the hit and the report
    // shows that the pad itself moved there.
    ASSERT_TRUE(runUntil([&] { return server.hits("/other") == 1 && host.finished.size() == 2; }, 10));
    EXPECT_EQ(host.subPads.size(), 1u);
}

// What the user types also tells the program that work which can wait should wait.
TEST_F(PadWebViewTest, AKeyTypedIntoThePageIsToldToTheHost) {
    addPad("pad-1", "app.example", "ws");
    server.serve("/", LoopbackServer::Response{.body = "<textarea autofocus></textarea>"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    gtk_window_present(GTK_WINDOW(window));
    // X delivers key events to the focused window, so typing before the window is active would be
    // lost.
    ASSERT_TRUE(runUntil([&] { return gtk_window_is_active(GTK_WINDOW(window)); }, 10));
    // The page's autofocus picks the text field inside the page; the view must also hold the focus
    // within the window.
    gtk_widget_grab_focus(GTK_WIDGET(view->engineView()));
    XTestDriver input;
    input.key(XK_a);
    ASSERT_TRUE(runUntil([&] { return !host.typed.empty(); }, 10));
    EXPECT_EQ(host.typed.front(), "pad-1");
}

TEST_F(PadWebViewTest, FailedLoadKeepsThePageAndMarksErrored) {
    addPad("pad-1", "app.example", "ws");
    server.serve("/", LoopbackServer::Response{.body = "<body>still here</body>"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    // Nothing listens on an unused port, so the connection is refused at once and no time limit
    // has to run out.
    ASSERT_TRUE(
        loadAndWait(*view, "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/unreachable"));
    EXPECT_EQ(host.failed, std::vector<std::string>{"pad-1"});
    EXPECT_EQ(host.finished.size(), 1u);
    // Gives a wrongly shown error page time to replace the old one before the text is read.
    runFor(0.5);
    EXPECT_EQ(evaluate(view->engineView(), "document.body.innerText"), "still here");
}

// A pad whose first page cannot be reached has nothing to keep: it says why, under the address it was asked
// for, never counts as loaded, and tries that address again rather than its own message.
TEST_F(PadWebViewTest, FirstLoadThatFailsShowsWhyAndTriesTheAddressAgain) {
    addPad("pad-1", "app.example", "ws");
    const int port = LoopbackServer::unusedPort();
    // The address contains escapes on purpose. Put into the message's HTML as it stands,
    // "&lt;b&gt;" would read back as "<b>" and differ from the address; only text escaped once
    // more reads back the same.
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/inbox?x=&lt;b&gt;";
    auto view = makeView("pad-1", "app.example");

    ASSERT_TRUE(loadAndWait(*view, address));
    EXPECT_EQ(host.failed, std::vector<std::string>{"pad-1"});
    // The failure is reported before the message has finished loading, so its element is polled
    // for.
    ASSERT_TRUE(runUntil(
        [&] { return evaluate(view->engineView(), "document.getElementById('address') !== null") == "true"; }, 10))
        << "the pad shows why instead of staying empty";
    EXPECT_EQ(evaluate(view->engineView(), "document.getElementById('address').textContent"), address);
    EXPECT_NE(evaluate(view->engineView(), "document.getElementById('reason').textContent"), "");
    // The pad goes on giving the requested address, not one belonging to the message, which is
    // what lets reload() try it again.
    EXPECT_EQ(view->padURL(), address);
    // The message carries no script elements, so text from the address has nothing to run in.
    EXPECT_EQ(evaluate(view->engineView(), "document.scripts.length"), "0");
    runFor(0.5);
    EXPECT_TRUE(host.finished.empty()) << "the message is not the pad's page";

    // Still offline: trying again fails again and shows why again.
    view->reload();
    // The first failure is still in the list, so the second attempt brings it to two.
    ASSERT_TRUE(runUntil([&] { return host.failed.size() == 2; }, 20));
    runFor(0.5);
    EXPECT_TRUE(host.finished.empty());
    EXPECT_EQ(evaluate(view->engineView(), "document.getElementById('address').textContent"), address);

    // Online: the same call loads the page itself.
    LoopbackServer online(port);
    online.serve("/inbox", LoopbackServer::Response{.body = "<body>inbox</body>"});
    view->reload();
    ASSERT_TRUE(runUntil([&] { return host.finished.size() == 1; }, 20));
    // The server matches on the path alone, so the address with its query string counts as a hit
    // on "/inbox".
    EXPECT_EQ(online.hits("/inbox"), 1);
    EXPECT_EQ(evaluate(view->engineView(), "document.body.innerText"), "inbox");

    // With a page of its own shown, a later failure keeps it (as the test above checks for links).
    ASSERT_TRUE(loadAndWait(*view, "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/gone"));
    runFor(0.5);
    EXPECT_EQ(evaluate(view->engineView(), "document.body.innerText"), "inbox");
}

// A load cut short by a newer one is no failure to show: the newer page loads undisturbed.
TEST_F(PadWebViewTest, FirstLoadReplacedByANewerOneShowsTheNewerPage) {
    addPad("pad-1", "app.example", "ws");
    server.serve("/first", LoopbackServer::Response{.body = "<body>first</body>"});
    server.serve("/second", LoopbackServer::Response{.body = "<body>second</body>"});
    auto view = makeView("pad-1", "app.example");

    view->load(server.url("/first"));
    // Called without running the main loop in between, so the first load is still under way when
    // it is replaced.
    view->load(server.url("/second"));
    ASSERT_TRUE(runUntil([&] { return !host.finished.empty(); }, 20));
    // A message about the cancelled load would arrive late and cover the newer page, so it gets
    // time to appear.
    runFor(0.5);
    EXPECT_EQ(evaluate(view->engineView(), "document.body.innerText"), "second");
    EXPECT_EQ(view->padURL(), server.url("/second"));
}

TEST_F(PadWebViewTest, PrivateWorkspacesKeepTheirOwnFoldersAndCookies) {
    addPad("pad-a", "app.example", "wsA", true, WebWorkspacePrefs{.privateMode = true});
    addPad("pad-b", "app.example", "wsB", true, WebWorkspacePrefs{.privateMode = true});
    // Max-Age makes the cookie persistent. One for the session only would stay in memory and never
    // reach the file looked for below.
    server.serve(
        "/set", LoopbackServer::Response{.body = "set", .headers = {{"Set-Cookie", "k=secret; Max-Age=3600; Path=/"}}});
    server.serve("/read", LoopbackServer::Response{.body = "read"});
    auto a = makeView("pad-a", "app.example");
    // Both pads use the same domain and the same server, so only separate stores can keep the
    // cookie of one from the other.
    auto b = makeView("pad-b", "app.example", false);

    ASSERT_TRUE(loadAndWait(*a, server.url("/set")));
    EXPECT_EQ(evaluate(a->engineView(), "document.cookie"), "k=secret");
    ASSERT_TRUE(loadAndWait(*b, server.url("/read")));
    EXPECT_EQ(evaluate(b->engineView(), "document.cookie"), "");

    const std::string stores = paths::join(paths::userDataDir(), "app.tavloren.Tavloren/webkitDataStore");
    // The engine writes cookies to disk in its own time, so the file is waited for. The second
    // workspace received no cookie, so just its folder is expected.
    EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(stores + "/wsA/cookieStorage"); }, 10));
    EXPECT_TRUE(std::filesystem::is_directory(stores + "/wsB"));
    // Nothing of theirs lands in the default store's folder.
    EXPECT_FALSE(std::filesystem::exists(paths::join(paths::userDataDir(), "app.tavloren.Tavloren/WebKit")));
}

TEST_F(PadWebViewTest, SelfSignedServerIsRefused) {
    TempDir dir;
    const std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + cert;
    gint status = -1;
    ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr) && status == 0);
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), &error);
    ASSERT_TRUE(certificate) << (error ? error->message : "");
    SoupServer* https = soup_server_new("tls-certificate", certificate, nullptr);
    int hits = 0;
    // The handler counts requests through its user data. A count of zero at the end shows that the
    // view gave up during the handshake, before it sent anything.
    soup_server_add_handler(
        https, "/",
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
            ++*static_cast<int*>(data);
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, "secret", 6);
            soup_server_message_set_status(message, 200, nullptr);
        },
        &hits, nullptr);
    // Port 0 lets the system choose a free one, which is then read back from the server's own
    // address.
    ASSERT_TRUE(soup_server_listen_local(
        https, 0, static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY | SOUP_SERVER_LISTEN_HTTPS),
        &error));
    GSList* uris = soup_server_get_uris(https);
    const int port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    addPad("pad-1", "app.example", "ws");
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, "https://127.0.0.1:" + std::to_string(port) + "/"));
    // The wait above ends on failure as well as on success, so the outcome is checked here.
    EXPECT_EQ(host.failed, std::vector<std::string>{"pad-1"});
    EXPECT_TRUE(host.finished.empty());
    EXPECT_EQ(hits, 0);
    g_object_unref(https);
    g_object_unref(certificate);
}

// A frame of another origin posts to an index-page handler: never honoured, whether the index view shows
// the index page (which forbids frames) or has been led to another page.
TEST_F(PadWebViewTest, IndexMessagesOnlyFromTheIndexPageItself) {
    addPad("index", kIndexPageRecipeID, "ws");
    LoopbackServer other; // another port: another origin
    // The frame tries three ways in: the native handler, an event on its own document and an event
    // on its parent's. The first and last may throw, for a handler that is absent or a parent of
    // another origin, and each has its own catch so that the other attempts still run.
    const std::string post =
        "<script>var d = JSON.stringify({name: 'openWorkspace', body: {domainID: 'evil.example', url: "
        "'https://evil.example/'}});"
        "try { window.webkit.messageHandlers.openWorkspace.postMessage({domainID: 'evil.example'}); } catch (e) {}"
        "document.dispatchEvent(new CustomEvent('tavloren-message', {detail: d}));"
        "try { parent.document.dispatchEvent(new CustomEvent('tavloren-message', {detail: d})); } catch (e) {}"
        "</script>";
    other.serve("/frame", LoopbackServer::Response{.body = post});
    server.serve("/host", LoopbackServer::Response{.body = "<iframe src='" + other.url("/frame") + "'></iframe>"});
    auto view = makeView("index", kIndexPageRecipeID);

    ASSERT_TRUE(loadAndWait(*view, indexURL));
    evaluate(view->engineView(), "var f = document.createElement('iframe'); f.src = '" + other.url("/frame") +
                                     "'; document.body.appendChild(f); 1");
    // Silence cannot be waited for as a condition, so the frame gets a fixed second in which to do
    // its worst.
    runFor(1.0);
    EXPECT_TRUE(pages.calls.empty());
    // The index page's own post is heard, so the handler itself works.
    evaluate(view->engineView(), "document.dispatchEvent(new CustomEvent('tavloren-message', {detail: JSON.stringify("
                                 "{name: 'openWorkspace', body: {domainID: 'ok', url: 'https://ok/'}})})); 1");
    ASSERT_TRUE(runUntil([&] { return !pages.calls.empty(); }, 5));
    // The recorded call holds the message's name, domain and address. The same list stayed empty
    // for the frame, so this is proof that it would have shown a call.
    EXPECT_EQ(pages.calls, std::vector<std::string>{"openWorkspace ok|https://ok/"});

    // Emptied so that the second half cannot be confused with the accepted message.
    pages.calls.clear();
    ASSERT_TRUE(loadAndWait(*view, server.url("/host")));
    // The frame must really have been fetched here, or the empty list would only mean that its
    // script never ran.
    EXPECT_TRUE(runUntil([&] { return other.hits("/frame") > 0; }, 10));
    runFor(1.0);
    EXPECT_TRUE(pages.calls.empty());
}

// A window the index pad opened (the engine's "Open Image in New Window") shares the index page's handlers; the
// pages it goes on to show never speak for the index page.
TEST_F(PadWebViewTest, IndexMessagesFromAWindowTheIndexPadOpenedAreIgnored) {
    addPad("index", kIndexPageRecipeID, "ws");
    addPad("image", kIndexPageRecipeID, "ws", false);
    // The script requests "/posted" after dispatching its event, so a hit on that path means the
    // message has already been sent.
    server.serve("/image", LoopbackServer::Response{
                               .body = "<script>document.dispatchEvent(new CustomEvent('tavloren-message', {detail: "
                                       "JSON.stringify({name: 'openWorkspace', body: {domainID: 'evil.example', url: "
                                       "'https://evil.example/'}})})); fetch('/posted');</script>"});
    server.serve("/posted", LoopbackServer::Response{.contentType = "text/plain", .body = "ok"});
    auto index = makeView("index", kIndexPageRecipeID);
    ASSERT_TRUE(loadAndWait(*index, indexURL));
    // Built from the index view rather than through makeView, which is how an opened window comes
    // to share its handlers. It is declared after that view and so is destroyed before it.
    PadWebView child(environment({.indexPageURL = indexURL}), "image", kIndexPageRecipeID, *index);
    child.load(server.url("/image"));
    ASSERT_TRUE(runUntil([&] { return server.hits("/posted") > 0; }, 10)) << "the window's page ran";
    runFor(1.0);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(pages.calls.empty()) << pages.calls.front();
}

TEST_F(PadWebViewTest, CloseRunsTheTeardownOnceAndSurvivesASecondCall) {
    addPad("pad-1", "app.example", "ws");
    // The page replaces window.close with a function that does nothing, so closing must come to an
    // end without the page's help.
    server.serve("/", LoopbackServer::Response{.body = "<script>window.close = function(){};</script>x"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    view->closeContent();
    // The view counts as closed as soon as the call returns, while its address disappears only
    // later. The three calls cover the start of the teardown, the time while it runs and the time
    // after it.
    EXPECT_TRUE(view->closed());
    view->closeContent();
    ASSERT_TRUE(runUntil([&] { return !view->padURL(); }, 5));
    view->closeContent();
    view.reset();
    // Callbacks still queued from closing get to run now that the view is destroyed, and they must
    // not touch it.
    runFor(0.2);
}

TEST_F(PadWebViewTest, ProgramCloseAddressClosesThePad) {
    addPad("pad-1", "app.example", "ws");
    auto view = makeView("pad-1", "app.example", false);
    view->load("tavloren:close");
    // Checked right after load(), so the host is told within that call and no page load takes
    // part.
    EXPECT_EQ(host.closed, std::vector<std::string>{"pad-1"});
}

} // namespace

namespace {

TEST_F(PadWebViewTest, FactoryMakesWebPadsAndLeavesOtherKindsToTheirMaker) {
    addPad("pad-1", "app.example", "ws");
    WebContentFactory factory(environment({.indexPageURL = indexURL}), nullptr);
    auto content = factory.makeContent(PadContentKind::web, "pad-1", "app.example", false);
    ASSERT_NE(dynamic_cast<PadWebView*>(content.get()), nullptr);
    EXPECT_NE(content->widget(), nullptr);
    // For a kind it does not build, the factory returns null instead of a placeholder, so its
    // callers have to handle that.
    EXPECT_EQ(factory.makeContent(PadContentKind::offloaded, "pad-1", "app.example", false), nullptr);
}

} // namespace

namespace {

TEST_F(PadWebViewTest, ClearCacheKeepsCookiesAndClearCookiesSparesPrivateWorkspaces) {
    // The same cookie is set from the same server in both pads, so the stores alone decide which
    // copy survives each cleaning.
    addPad("pad-d", "app.example", "shared");
    addPad("pad-p", "app.example", "private", true, WebWorkspacePrefs{.privateMode = true});
    server.serve(
        "/set", LoopbackServer::Response{.body = "set", .headers = {{"Set-Cookie", "k=secret; Max-Age=3600; Path=/"}}});
    server.serve("/read", LoopbackServer::Response{.body = "read"});
    auto shared = makeView("pad-d", "app.example");
    auto isolated = makeView("pad-p", "app.example", false);
    ASSERT_TRUE(loadAndWait(*shared, server.url("/set")));
    ASSERT_TRUE(loadAndWait(*isolated, server.url("/set")));

    WebCacheCleaner::clean();
    // clean() offers nothing to wait on, so the cookie is read after a pause that leaves a wrong
    // deletion time to happen.
    runFor(1.0);
    ASSERT_TRUE(loadAndWait(*shared, server.url("/read")));
    EXPECT_EQ(evaluate(shared->engineView(), "document.cookie"), "k=secret");

    const std::string oldCookies = paths::join(paths::userDataDir(), "app.tavloren.Tavloren/cookies");
    // A cookie file at the old location has to go as well, and it must be gone by the time
    // clearAllCookies() returns.
    writeFile(oldCookies, "old");
    CookieHelper::clearAllCookies();
    EXPECT_FALSE(std::filesystem::exists(oldCookies));
    // The engine's own cookies are deleted in the background, so the page is loaded and asked
    // again until the cookie is gone.
    EXPECT_TRUE(runUntil(
        [&] {
            loadAndWait(*shared, server.url("/read"));
            return evaluate(shared->engineView(), "document.cookie").empty();
        },
        10));
    ASSERT_TRUE(loadAndWait(*isolated, server.url("/read")));
    EXPECT_EQ(evaluate(isolated->engineView(), "document.cookie"), "k=secret");
}

} // namespace

namespace {

// A 1x1 PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                              0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST_F(PadWebViewTest, PageIconsReachThePadAndGoingBackRestoresTheEarlierOne) {
    addPad("pad-1", "app.example", "ws");
    // The length comes from sizeof because the image contains zero bytes, at which a plain C
    // string would end.
    const LoopbackServer::Response png{.contentType = "image/png", .body = std::string(kPng, kPng + sizeof kPng)};
    // Both paths serve the same image, so the reported address is what tells the icons apart.
    server.serve("/a.png", png);
    server.serve("/b.png", png);
    server.serve("/a", LoopbackServer::Response{.body = "<link rel='icon' href='/a.png'>a"});
    server.serve("/b", LoopbackServer::Response{.body = "<link rel='icon' href='/b.png'>b"});
    auto view = makeView("pad-1", "app.example");

    ASSERT_TRUE(loadAndWait(*view, server.url("/a")));
    ASSERT_TRUE(runUntil([&] { return !host.icons.empty() && host.icons.back() == server.url("/a.png"); }, 10));
    ASSERT_TRUE(loadAndWait(*view, server.url("/b")));
    ASSERT_TRUE(runUntil([&] { return host.icons.back() == server.url("/b.png"); }, 10));
    // The size before going back is also the index of the first report after it: with three icons
    // so far, before is 3 and icons[3] is the one to check. A stale "/b.png" reported first would
    // therefore fail.
    const std::size_t before = host.icons.size();
    view->goBack();
    ASSERT_TRUE(runUntil([&] { return host.icons.size() > before; }, 10));
    EXPECT_EQ(host.icons[before], server.url("/a.png"));
}

} // namespace

namespace {

TEST_F(PadWebViewTest, StoreFollowsRecipeThenWorkspaceAndNeverUsesUnsafeIdsAsFolders) {
    // The recipe is created before addPad, which then finds it and keeps the flag.
    auto privateCookie = records.addRecipe("private.example");
    privateCookie->privateCookie = true;
    // This pad and the next share a private workspace and differ in their recipe. The recipe's
    // flag wins, so this one gets a store in memory while the other gets the workspace's folder.
    addPad("cookie-pad", "private.example", "ws-private", true, WebWorkspacePrefs{.privateMode = true});
    addPad("private-pad", "app.example", "ws-private", true, WebWorkspacePrefs{.privateMode = true});
    // A workspace without a stated preference counts as not private and uses the default store.
    addPad("plain-pad", "app.example", "ws-plain", true, WebWorkspacePrefs{.privateMode = std::nullopt});
    // Joined to the stores' folder, this id would climb out of it to
    // "app.tavloren.Tavloren/escape". The pad must get a store in memory instead, and that folder
    // must not appear.
    addPad("unsafe-pad", "app.example", "../escape", true, WebWorkspacePrefs{.privateMode = true});

    // Keeps the views alive until the end, since the contexts compared below are borrowed from
    // them.
    std::vector<std::unique_ptr<PadWebView>> views;
    auto contextOf = [&](const std::string& padID) {
        // Asks count() first because [] would add the missing pad, and "unknown-pad" has to stay
        // unknown.
        const std::string domainID = records.pads.count(padID) ? records.pads[padID].domainID : "app.example";
        views.push_back(makeView(padID, domainID, false));
        return webkit_web_view_get_context(views.back()->engineView());
    };
    WebKitWebContext* cookieContext = contextOf("cookie-pad");
    EXPECT_TRUE(webkit_web_context_is_ephemeral(cookieContext));
    WebKitWebContext* privateContext = contextOf("private-pad");
    EXPECT_FALSE(webkit_web_context_is_ephemeral(privateContext));
    // The same pointer, not merely an equal setup: pads of one private workspace share its single
    // context.
    EXPECT_EQ(privateContext, PadWebViewDataStores::shared().dataStoreForWorkspace("ws-private").get());
    EXPECT_EQ(contextOf("plain-pad"), WebContexts::defaultContext().get());
    EXPECT_TRUE(webkit_web_context_is_ephemeral(contextOf("unsafe-pad")));
    EXPECT_FALSE(std::filesystem::exists(paths::join(paths::userDataDir(), "app.tavloren.Tavloren/escape")));
    // A pad the store does not know loads in the default store, without page scripts.
    EXPECT_EQ(contextOf("unknown-pad"), WebContexts::defaultContext().get());
}

} // namespace

namespace {

TEST_F(PadWebViewTest, FindBarShowsSearchesAndHidesByMenuTag) {
    addPad("pad-1", "app.example", "ws");
    server.serve("/", LoopbackServer::Response{.body = "<p>needle one</p><p>needle two</p>"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    unsigned found = 0;
    // The plus sign turns the lambda into an ordinary function pointer, as the signal macro needs.
    // The last argument is the address of found.
    g_signal_connect(webkit_web_view_get_find_controller(view->engineView()), "found-text",
                     G_CALLBACK(+[](WebKitFindController*, guint count, unsigned* out) { *out = count; }), &found);

    // None of these tags may open the bar while it is hidden.
    for (int tag : {0, 4, 12}) {
        view->findBar().perform(tag);
        EXPECT_FALSE(view->findBar().visible()) << tag;
    }
    view->findBar().perform(1);
    EXPECT_TRUE(view->findBar().visible());
    // Selects the first six characters of the first paragraph, "needle", for the next command to
    // take as its search text.
    evaluate(view->engineView(),
             "var r = document.createRange(); r.selectNodeContents(document.querySelector('p').firstChild);"
             "r.setEnd(r.startContainer, 6); getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    view->findBar().perform(7);
    // The word occurs once in each paragraph, so two matches show that the selection was searched
    // for and not the whole first line.
    EXPECT_TRUE(runUntil([&] { return found == 2; }, 10));
    view->findBar().perform(11);
    EXPECT_FALSE(view->findBar().visible());
}

} // namespace

namespace {

// A page's window.close() must not close a main pad (and with it the workspace and its private data).
TEST_F(PadWebViewTest, PageCannotCloseATopLevelPad) {
    addPad("pad-1", "app.example", "ws");
    server.serve("/", LoopbackServer::Response{.body = "<body>x</body>"});
    auto view = makeView("pad-1", "app.example");
    bool engineAskedToClose = false;
    // Listens to the engine directly, apart from the view's own handling. Without this, an empty
    // list of closed pads could just mean that the page's request had not arrived yet.
    g_signal_connect(view->engineView(), "close", G_CALLBACK(+[](WebKitWebView*, bool* asked) { *asked = true; }),
                     &engineAskedToClose);
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    evaluate(view->engineView(), "window.close(); 1");
    ASSERT_TRUE(runUntil([&] { return engineAskedToClose; }, 5));
    // The request has reached the view by now, yet it neither passes it on to the host nor closes
    // itself, because addPad makes a main pad by default.
    EXPECT_TRUE(host.closed.empty());
    EXPECT_FALSE(view->closed());
}

} // namespace
