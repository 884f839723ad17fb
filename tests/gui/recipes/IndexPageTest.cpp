// The real index page in a real WebKit view under Xvfb: the program's handlers are registered, prefs are
// injected the way the program injects them, clicks come from script, and the posted messages and the DOM
// are read back. Screenshots in light and dark mode go to $TAV_SCREENSHOT_DIR when it is set.
#include "platform/JsString.hpp"
#include "platform/Resources.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "web/engine/PageScripts.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace tav::test;
using nlohmann::json;

namespace {

// SetUp connects and registers each of these, and the same string is both the handler's name and
// the signal's detail. A name left out here would get no handler, so what the page posts to it
// would not reach messages_.
constexpr const char* kHandlerNames[] = {"openWorkspace",      "openLocalFile",       "toggleSearchEngineMenu",
                                         "popAddCustomRecipe", "popupEditRecipeMenu", "addRecipe",
                                         "removeRecipe",       "updateRecipe"};

// One post from the page as onMessage records it: the handler it went to and the payload already
// taken out of the bridge's envelope. The body is JSON null when the envelope could not be read or
// held no "body".
struct Message {
    std::string name;
    json body;
};

// A 16 px orange dot, small enough to travel inline.
const std::string kPictureIcon =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAMAAAAoLQ9TAAAAQlBMVEXiV0ziWEvkXUvlYUvlY0vjW0vnaEvobUrpb0rmZEvrc0rs"
    "eErte0rrdkrufknwhEnxh0nzj0j1k0j2mEj4n0j8qkfy6lV1AAAAaUlEQVQY022PSQ7AIAwDWQJhJ2z//2pp1R6q4JtHcmILcZJU"
    "GkAr+XkDFp1DC+b1HkNMKQb0D5GAuVSiWjLCnVI2FGq9NyrBqg00xtrGnKPViHoDcIn6XGt2Sg5OgEXYUfaWFePV+bifLqP9BtmUD+"
    "tCAAAAAElFTkSuQmCC";

// Each favourite takes a different road to its icon: a web address, the word "favicon", a file
// address and an inline picture. "Chat" also has an empty url. Tests that need other values change
// a copy.
const json kFavourites = {
    {"searchEngine", "duckduckgo"},
    {"suggestionOn", true},
    {"favRecipes",
     json::array({
         {{"domainID", "mail.example.com"},
          {"title", "Mail"},
          {"icon", "https://mail.example.com/i.png"},
          {"url", "https://mail.example.com/inbox"}},
         {{"domainID", "notes.example.org"},
          {"title", "Notes"},
          {"icon", "favicon"},
          {"url", "https://notes.example.org/app?x=1"}},
         {{"domainID", "chat.example.net"}, {"title", "Chat"}, {"icon", "file:///etc/passwd"}, {"url", ""}},
         {{"domainID", "pix.example"}, {"title", "Pictures"}, {"icon", kPictureIcon}, {"url", "https://pix.example/"}},
     })},
};

// Each test gets a view and a page of its own. Calls go in through evaluate, which waits for the
// script's result; posts come back through the bridge to onMessage and gather in messages_. Both
// ways need the main loop, so a test has to turn it, with runUntil or runFor, before it reads what
// the page did.
class IndexPage : public testing::Test {
  protected:
    // The handlers and the bridge script must be in the manager before the page is loaded, since
    // the bridge is injected at document start and would miss a document already under way.
    void SetUp() override {
        manager_ = webkit_user_content_manager_new();
        // Connect before registering, so no message can slip past.
        for (const char* name : kHandlerNames) {
            // One callback serves every name, told apart by the signal detail, as in
            // "script-message-received::openWorkspace". G_CALLBACK drops the type, so the compiler
            // does not notice if onMessage's parameters stop matching the signal's.
            g_signal_connect(manager_, (std::string("script-message-received::") + name).c_str(),
                             G_CALLBACK(&IndexPage::onMessage), this);
            // Registered for the message world alone: a script in the page's own world finds no
            // such handler under window.webkit.messageHandlers and has to go through the bridge.
            webkit_user_content_manager_register_script_message_handler_in_world(manager_, name, tav::kMessageWorld);
        }
        // The page posts through the same bridge as in a pad: its handlers live in a world of their own.
        WebKitUserScript* bridge = webkit_user_script_new_for_world(
            tav::messageBridgeScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, tav::kMessageWorld, nullptr, nullptr);
        // The manager keeps its own reference to the script, so ours can be dropped straight
        // after.
        webkit_user_content_manager_add_script(manager_, bridge);
        webkit_user_script_unref(bridge);
        // The manager can only be given at construction. The new view has a floating reference,
        // which the window takes over when the view is added to it below.
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager_, nullptr));
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        g_signal_connect(view_, "load-changed", G_CALLBACK(&IndexPage::onLoadChanged), this);

        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window_), 860, 620);
        // At the screen's corner, so that screen and window coordinates agree: the point (20, 580)
        // that the colour test samples lies inside the 860 by 620 window, near its lower left.
        gtk_window_move(GTK_WINDOW(window_), 0, 0);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_show_all(window_);

        gchar* uri = g_filename_to_uri(tav::resources::path("IndexPage/index.html").c_str(), nullptr, nullptr);
        webkit_web_view_load_uri(view_, uri);
        g_free(uri);
        // onLoadChanged sets the flag from the main loop, which is turned here. A page that does
        // not finish within 40 seconds fails the set-up, and the test's body is then skipped,
        // though TearDown still runs.
        ASSERT_TRUE(runUntil([this] { return loaded_; }, 40));
    }

    // Destroying the window takes the view with it, so view_ needs no release of its own. The
    // manager came from its constructor with a reference that belongs to the fixture, and that one
    // is given up last.
    void TearDown() override {
        gtk_widget_destroy(window_);
        g_object_unref(manager_);
    }

    static void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
        // Borrowed from the result, so it is not released here; the JSON text made from it below
        // is ours and is freed.
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        // The handler name is the signal detail; find it through the current emission.
        GSignalInvocationHint* hint = g_signal_get_invocation_hint(static_cast<IndexPage*>(self)->manager_);
        // Valid only while the signal is being emitted, so the name is copied into a string at
        // once. Without a detail it is empty, which equals no expected name.
        std::string name = hint && hint->detail ? g_quark_to_string(hint->detail) : "";
        gchar* text = jsc_value_to_json(value, 0);
        // The bridge wraps each message with the sending document's origin.
        json envelope = text ? json::parse(text, nullptr, false) : json();
        // The parse above is told not to throw, as an exception must not pass through GLib's C
        // frames. Unreadable text gives a discarded value, which is no object, so the body becomes
        // null. The message is recorded all the same, and tests that count messages still see it.
        json body = envelope.is_object() && envelope.contains("body") ? envelope["body"] : json();
        static_cast<IndexPage*>(self)->messages_.push_back({name, body});
        g_free(text);
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        // The signal also comes for earlier stages of a load; the token script must run in the
        // finished document.
        if (event != WEBKIT_LOAD_FINISHED) return;
        // As a pad's view does: its documents' messages carry its token.
        GVariantDict arguments;
        // The dictionary's entries become named arguments of the script, which runs as a function
        // body and so sees `token` as a variable. Ending the dictionary gives a floating variant
        // that the call takes over, so nothing is freed here.
        g_variant_dict_init(&arguments, nullptr);
        g_variant_dict_insert(&arguments, "token", "s", "index");
        webkit_web_view_call_async_javascript_function(view, tav::viewTokenScript().c_str(), -1,
                                                       g_variant_dict_end(&arguments), tav::kMessageWorld, nullptr,
                                                       nullptr, nullptr, nullptr);
        // Set as soon as the token script has been sent; its result is not waited for.
        static_cast<IndexPage*>(self)->loaded_ = true;
    }

    // Runs script in the page and returns its value as JSON text ("" on an exception).
    std::string evaluate(const std::string& script) {
        // Turns WebKit's asynchronous call into a synchronous one: the callback fills this local
        // through a pointer while runUntil turns the main loop until `done` is set.
        struct Outcome {
            bool done = false;
            std::string json;
        } outcome;
        // The first null after the length picks the page's own world, where window.indexPagePrefs
        // and the page's global functions live. The message world would not see them.
        webkit_web_view_evaluate_javascript(
            view_, script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* out = static_cast<Outcome*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value) {
                    gchar* text = jsc_value_to_json(value, 0);
                    // JSON text keeps its quotes: a string comes back as "\"file:\"" and a boolean
                    // as "true", which is why expected strings in the tests carry escaped quotes.
                    out->json = text ? text : "null";
                    g_free(text);
                    g_object_unref(value);
                } else {
                    // Marks the test as failed without ending it, so a broken script shows up even
                    // where the caller ignores the returned text.
                    ADD_FAILURE() << "script failed: " << error->message;
                    g_error_free(error);
                }
                out->done = true;
            },
            &outcome);
        EXPECT_TRUE(runUntil([&] { return outcome.done; }, 30));
        return outcome.json;
    }

    // An empty or broken result gives a discarded value instead of an exception, and the caller's
    // comparison then fails in the usual way.
    json evaluateJSON(const std::string& script) { return json::parse(evaluate(script), nullptr, false); }

    // The program's own form of the prefs update: set the global, make the event, run the hint, dispatch.
    void injectPrefs(const json& prefs, const std::string& extra = "") {
        // `extra` runs between making the event and sending it, so it can set fields on `e`, such
        // as e.needDelete and e.domainID. `var` matters: a test may inject twice into the same
        // page, and declaring `e` again with let or const would be an error.
        evaluate("window.indexPagePrefs = " + prefs.dump() + ";\nvar e = new Event('indexpageprefs');\n" + extra +
                 "\nwindow.dispatchEvent(e); true");
    }

    json tiles() {
        // Lists the tiles in document order without the add tile. `img` and `letter` are null
        // where the element is absent, so a tile shows which of the two it uses. getAttribute
        // gives the address as the page wrote it, not as the browser resolved it.
        return evaluateJSON(R"JS(Array.from(document.querySelectorAll('#favourites .tile:not(.add-tile)')).map(
            function (t) {
              var img = t.querySelector('.icon img');
              var letter = t.querySelector('.icon .letter');
              return { id: t.dataset.domainId, title: t.querySelector('.title').textContent,
                       img: img ? img.getAttribute('src') : null, letter: letter ? letter.textContent : null };
            }))JS");
    }

    void click(const std::string& selector) {
        // A selector that matches nothing makes the script throw, which evaluate reports as a
        // failure.
        evaluate("document.querySelector(" + tav::jsStringLiteral(selector) + ").click(); true");
        // A post reaches onMessage through the main loop some time after the click, so the loop is
        // turned before the caller looks at messages_.
        runFor(0.2);
    }

    void saveShot(const std::string& name) {
        if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR")) saveScreenshot(std::string(dir) + "/" + name);
    }

    // The fixture owns a reference to the manager; view_ is a plain pointer that lives as long as
    // window_. messages_ keeps the order of arrival and grows until a test clears it.
    WebKitUserContentManager* manager_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;
    bool loaded_ = false;
    std::vector<Message> messages_;
};

TEST_F(IndexPage, RendersFavouritesWithSafeIcons) {
    // Must stay alive until the tiles have been compared, as the page fetches its pictures from
    // it.
    LoopbackServer server;
    const std::string png = readFile(tav::resources::path("images/GenericIcon.png"));
    server.serve("/i.png", LoopbackServer::Response{.contentType = "image/png", .body = png});
    server.serve("/favicon.ico", LoopbackServer::Response{.contentType = "image/png", .body = png});
    json prefs = kFavourites;
    prefs["favRecipes"][0]["icon"] = server.url("/i.png");
    // The icon here is the word "favicon", so the page has to derive the picture from this
    // address: path and query are dropped and /favicon.ico at the same host and port is expected.
    prefs["favRecipes"][1]["url"] = server.url("/app?x=1");
    // Nothing is served at /missing.png, so this picture is asked for and fails, unlike the one of
    // "Chat", whose file address is not to be used at all.
    prefs["favRecipes"].push_back({{"domainID", "gone.example"},
                                   {"title", "gone"},
                                   {"icon", server.url("/missing.png")},
                                   {"url", "https://gone.example/"}});
    injectPrefs(prefs);
    // A picture that fails to load falls back to the title's letter.
    ASSERT_TRUE(runUntil([&] { return tiles().back()["letter"] == "G"; }, 20));

    json expected = json::array();
    expected.push_back(
        {{"id", "mail.example.com"}, {"title", "Mail"}, {"img", server.url("/i.png")}, {"letter", nullptr}});
    expected.push_back(
        {{"id", "notes.example.org"}, {"title", "Notes"}, {"img", server.url("/favicon.ico")}, {"letter", nullptr}});
    // A file address is not accepted as an icon: no img element is left and the title's first
    // letter stands in. For "gone" below, the letter is also put in upper case.
    expected.push_back({{"id", "chat.example.net"}, {"title", "Chat"}, {"img", nullptr}, {"letter", "C"}});
    expected.push_back({{"id", "pix.example"}, {"title", "Pictures"}, {"img", kPictureIcon}, {"letter", nullptr}});
    expected.push_back({{"id", "gone.example"}, {"title", "gone"}, {"img", nullptr}, {"letter", "G"}});
    EXPECT_EQ(tiles(), expected);
    EXPECT_EQ(evaluate("document.getElementById('empty').hidden"), "true");
    EXPECT_EQ(evaluate("document.getElementById('query').placeholder"), "\"Search with DuckDuckGo\"");
}

// No prefs are injected: the empty note shows and the add tile is already there.
TEST_F(IndexPage, StartsEmptyUntilPrefsArrive) {
    EXPECT_EQ(tiles(), json::array());
    EXPECT_EQ(evaluate("document.getElementById('empty').hidden"), "false");
    EXPECT_EQ(evaluate("document.querySelectorAll('#favourites .add-tile').length"), "1");
}

TEST_F(IndexPage, DeleteHintLeavesTheRestInOrder) {
    injectPrefs(kFavourites);
    json fewer = kFavourites;
    fewer["favRecipes"].erase(1);
    // The prefs already lack "Notes" when the event names it as deleted. The page must end up with
    // the other three in their old order, with none removed twice.
    injectPrefs(fewer, "e.needDelete = true; e.domainID = " + tav::jsStringLiteral("notes.example.org") + ";");
    json ids = json::array();
    for (const auto& tile : tiles())
        ids.push_back(tile["id"]);
    EXPECT_EQ(ids, json::parse(R"(["mail.example.com", "chat.example.net", "pix.example"])"));
}

TEST_F(IndexPage, MarkupInDataStaysText) {
    // Were this parsed as markup, the broken image would run its onerror and set __pwned; the id
    // below tries the same with quotes and a closing script tag.
    const std::string hostileTitle = "<img src=x onerror=\"window.__pwned=1\"><b>Bold</b>";
    const std::string hostileID = "q\"uote'</script>.example";
    json prefs = {{"searchEngine", ""},
                  {"favRecipes", json::array({{{"domainID", hostileID},
                                               {"title", hostileTitle},
                                               {"icon", "javascript:window.__pwned=2"},
                                               {"url", "javascript:alert(1)"}}})}};
    injectPrefs(prefs, "e.needAdd = true; e.domainID = " + tav::jsStringLiteral(hostileID) + ";");
    // An onerror handler would run only after the image had failed to load, so the check for
    // __pwned needs this wait to mean anything.
    runFor(0.3);
    const json shown = tiles();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["title"], hostileTitle);
    EXPECT_EQ(shown[0]["id"], hostileID);
    EXPECT_TRUE(shown[0]["img"].is_null());
    EXPECT_EQ(evaluate("document.querySelectorAll('#favourites b, #favourites img').length"), "0");
    EXPECT_EQ(evaluate("typeof window.__pwned"), "\"undefined\"");

    click("#favourites .tile-button");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].name, "openWorkspace");
    // The address goes to the program unchanged, as data in the message; the page does not follow
    // it.
    EXPECT_EQ(messages_[0].body, (json{{"domainID", hostileID}, {"url", "javascript:alert(1)"}}));
    EXPECT_EQ(evaluate("location.protocol"), "\"file:\"") << "the page never navigates to a favourite itself";
}

// The program calls these two global functions of the page itself. The path must come back letter
// for letter, with no element made from the tags in it.
TEST_F(IndexPage, DragBlurShowsThePathAsText) {
    evaluate("window.toggleOnDragBlur(" + tav::jsStringLiteral("/home/u/<b>report</b>.pdf") + "); true");
    EXPECT_EQ(evaluate("document.getElementById('drag-blur').hidden"), "false");
    EXPECT_EQ(evaluate("document.getElementById('drag-path').textContent"), "\"/home/u/<b>report</b>.pdf\"");
    EXPECT_EQ(evaluate("document.querySelectorAll('#drag-path b').length"), "0");
    evaluate("window.toggleOffDragBlur(); true");
    EXPECT_EQ(evaluate("document.getElementById('drag-blur').hidden"), "true");
}

TEST_F(IndexPage, ControlsPostTheirMessages) {
    injectPrefs(kFavourites);
    click("#favourites .tile[data-domain-id='notes.example.org'] .tile-button");
    // There is no right click to send from script, so the event is made by hand; it bubbles, so a
    // listener on an enclosing element would get it too.
    evaluate("document.querySelector(\"#favourites .tile[data-domain-id='chat.example.net'] .tile-button\")"
             ".dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true})); true");
    click("#engine-button");
    click("#open-file");
    // requestSubmit fires the form's submit event, which submit() would not. The query "  a b&c "
    // is trimmed and then encoded, giving q=a%20b%26c.
    evaluate("document.getElementById('query').value = '  a b&c '; "
             "document.getElementById('search').requestSubmit(); true");
    click("#add-button");
    evaluate("document.getElementById('add-address').value = 'https://WWW.Shop.Example.co.uk/path?q=1'; "
             "document.getElementById('add-panel').requestSubmit(); true");
    runFor(0.2);

    std::vector<std::string> names;
    for (const auto& m : messages_)
        names.push_back(m.name);
    // An assertion that stops the test, since the lines below index messages_ up to 5. The search
    // arrives as a second "openWorkspace", with the engine's domain as its id.
    ASSERT_EQ(names, (std::vector<std::string>{"openWorkspace", "popupEditRecipeMenu", "toggleSearchEngineMenu",
                                               "openLocalFile", "openWorkspace", "addRecipe"}));
    EXPECT_EQ(messages_[0].body,
              (json{{"domainID", "notes.example.org"}, {"url", "https://notes.example.org/app?x=1"}}));
    EXPECT_EQ(messages_[1].body, (json{{"domainID", "chat.example.net"}}));
    EXPECT_EQ(messages_[2].body, json::object());
    EXPECT_EQ(messages_[3].body, json::object());
    EXPECT_EQ(messages_[4].body,
              (json{{"domainID", "duckduckgo.com"}, {"url", "https://duckduckgo.com/?q=a%20b%26c"}}));
    EXPECT_EQ(messages_[5].body,
              (json{{"domainID", "shop.example.co.uk"}, {"url", "https://www.shop.example.co.uk/path?q=1"}}));
}

// A name the page does not know must neither stop the search nor leave the address empty: it falls
// back to Google's.
TEST_F(IndexPage, UnknownEngineSearchesWithTheDefault) {
    json prefs = kFavourites;
    prefs["searchEngine"] = "nonesuch";
    injectPrefs(prefs);
    evaluate("document.getElementById('query').value = 'x'; document.getElementById('search').requestSubmit(); true");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].body,
              (json{{"domainID", "google.com"}, {"url", "https://www.google.com/search?client=safari&q=x"}}));
}

TEST_F(IndexPage, FramesAndInlineScriptsCannotPost) {
    // Three ways round the bridge: a frame that reaches into its parent, a second copy of the page
    // in a frame, where the bridge is not injected because it goes into the top frame only, and a
    // script element added to the page.
    evaluate(R"JS(
        var frame = document.createElement('iframe');
        frame.srcdoc = "<script>window.parent.webkit.messageHandlers.openLocalFile.postMessage({});</script>";
        document.body.appendChild(frame);
        var other = document.createElement('iframe');
        other.src = document.location.href;
        document.body.appendChild(other);
        var inline = document.createElement('script');
        inline.textContent = "window.webkit.messageHandlers.openLocalFile.postMessage({});";
        document.body.appendChild(inline);
        true)JS");
    // Nothing arriving can only be judged after a wait: the frames have to load and their scripts
    // have had their chance first.
    runFor(1.0);
    EXPECT_TRUE(messages_.empty());
}

struct Look {
    const char* name;
    bool dark;
};

// Found by GoogleTest through Look's own namespace. Without it a failing case would be printed as
// raw bytes.
void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

class IndexPageLook : public IndexPage, public testing::WithParamInterface<Look> {
  protected:
    void SetUp() override {
        // Set before the view exists, so the page loads in the wanted scheme. The setting belongs
        // to the whole process, so the light case sets it to false explicitly instead of relying
        // on what an earlier test left.
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", GetParam().dark, nullptr);
        IndexPage::SetUp();
    }
};

TEST_P(IndexPageLook, FollowsTheColourScheme) {
    injectPrefs(kFavourites);
    EXPECT_EQ(evaluate("matchMedia('(prefers-color-scheme: dark)').matches"), GetParam().dark ? "true" : "false");
    // The page in the scheme's colour once the engine has drawn it.
    const auto brightness = [] {
        // A spot in the lower left of the window, taken as page background. The mean of its three
        // channels has to fall below 60 for dark or rise above 200 for light; anything between
        // fits neither.
        const Rgb page = screenPixel(20, 580);
        return (page.r + page.g + page.b) / 3;
    };
    EXPECT_TRUE(runUntil([&] { return GetParam().dark ? brightness() < 60 : brightness() > 200; }, 10))
        << "brightness " << brightness();
    saveShot(std::string("index-page-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Schemes, IndexPageLook, testing::Values(Look{"light", false}, Look{"dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A typed address through the add panel: the address posted with "addRecipe", or none when the panel
// refuses it and stays open with its message.
struct Typed {
    // `typed` goes into the address field as it stands; an empty `posted` means the panel must
    // refuse it.
    std::string typed;
    std::optional<json> posted;
};

} // namespace

TEST_F(IndexPage, AddPanelKeepsATypedSchemeAndGivesBareHostsHttps) {
    injectPrefs(kFavourites);
    // The id loses the port but the url keeps it. "localhost:8702/app" looks like a scheme
    // followed by a path, yet must be read as host and port, while "mailto:" and "ftp:" are
    // schemes to refuse.
    const std::vector<Typed> cases{
        {"http://127.0.0.2:8702", json{{"domainID", "127.0.0.2"}, {"url", "http://127.0.0.2:8702/"}}},
        {"127.0.0.2:8702", json{{"domainID", "127.0.0.2"}, {"url", "https://127.0.0.2:8702/"}}},
        {"localhost:8702/app", json{{"domainID", "localhost"}, {"url", "https://localhost:8702/app"}}},
        {"HTTP://Docs.Example.com:81/x",
         json{{"domainID", "docs.example.com"}, {"url", "http://docs.example.com:81/x"}}},
        {"docs.example.com", json{{"domainID", "docs.example.com"}, {"url", "https://docs.example.com/"}}},
        {"ftp://docs.example.com/", std::nullopt},
        {"mailto:me@example.com", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one page, so an earlier case's message would spoil the count.
        messages_.clear();
        click("#add-button");
        evaluate("document.getElementById('add-address').value = " + tav::jsStringLiteral(c.typed) +
                 "; document.getElementById('add-panel').requestSubmit(); true");
        runFor(0.2);
        if (c.posted) {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].name, "addRecipe");
            EXPECT_EQ(messages_[0].body, *c.posted);
            EXPECT_EQ(evaluate("document.getElementById('add-panel').hidden"), "true");
        } else {
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(evaluate("document.getElementById('add-error').hidden"), "false");
        }
    }
}

TEST_F(IndexPage, AddingAHostThatIsAlreadyAFavouriteSaysSo) {
    injectPrefs(kFavourites);
    click("#add-button");
    // Another scheme and port of the site the "Mail" favourite already holds.
    evaluate("document.getElementById('add-address').value = 'http://mail.example.com:8080/other'; "
             "document.getElementById('add-panel').requestSubmit(); true");
    runFor(0.2);
    // Favourites are compared by domain id, which holds neither scheme nor port, so http on 8080
    // still matches "mail.example.com". The panel stays open with the message and nothing is
    // posted.
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(evaluate("document.getElementById('add-panel').hidden"), "false");
    EXPECT_EQ(evaluate("document.getElementById('add-error').hidden"), "false");
    EXPECT_EQ(evaluate("document.getElementById('add-error').textContent"),
              "\"Mail (mail.example.com) is already a favourite.\"");
}
