// A page's questions in real WebKit under Xvfb: pages from a loopback server ask through alert, confirm,
// prompt, the leave-page question and HTTP Basic and Digest authentication; a scripted presenter answers,
// and the page or the server shows what arrived. The prompt and the sign-in are also answered through the real
// dialogs: keys go through the X server into the dialog as soon as it holds the keyboard and Return sends them
// (the dialog as typed into is kept as a screenshot).
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/WebPadFixture.hpp"
#include "support/XTestDriver.hpp"
#include "web/dialogs/GtkPageDialogs.hpp"
#include "web/pad/PadWebView.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <optional>

#include <X11/keysym.h>

using namespace tav;
using namespace tav::test;

namespace {

std::string evaluate(WebKitWebView* view, const std::string& script) {
    return evaluateScript(view, script, ScriptValue::json);
}

class PageDialogTest : public testing::Test, public WebPadFixture<> {
  protected:
    // What the view is made with besides the fixture's own parts.
    WebPadParts parts;
    LoopbackServer server;
    GtkWidget* window = nullptr;
    std::unique_ptr<PadWebView> view;

    void SetUp() override {
        records.pads["pad-1"] = WebPadInfo{"app.example", "ws", true};
        records.workspaces["ws"] = WebWorkspacePrefs{};
        records.addRecipe("app.example");
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
        view = std::make_unique<PadWebView>(environment(parts), "pad-1", "app.example");
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view->engineView()),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        server.serve("/page", LoopbackServer::Response{.body = "<html><head><title>Inbox</title></head></html>"});
    }
    void TearDown() override {
        view.reset();
        gtk_widget_destroy(window);
    }

    // `title`: the page's, which the engine may report after the load has finished.
    void loadAndWait(const std::string& path, const std::optional<std::string>& title = std::nullopt) {
        view->load(server.url(path));
        ASSERT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view->engineView()); }, 30));
        if (title) {
            ASSERT_TRUE(runUntil([&] { return view->padTitle() == title; }, 30)) << "the page's title is known";
        }
    }
};

TEST_F(PageDialogTest, AnswersOfThePagesBoxesReachThePage) {
    ASSERT_NO_FATAL_FAILURE(loadAndWait("/page", "Inbox"));
    prompts.dialogs.reply = [](const PageDialogContent& content) {
        if (content.kind == PageDialogKind::prompt && content.text == "keep")
            return PageDialogPresenter::Reply{.accepted = true, .text = "typed <i>text</i>"};
        return PageDialogPresenter::Reply{.accepted = content.kind != PageDialogKind::prompt};
    };
    const std::string answers = evaluate(
        view->engineView(), "[alert('note'), confirm('sure?'), prompt('name?', 'keep'), prompt('x?', 'drop')]");
    EXPECT_EQ(answers, R"([null,true,"typed <i>text</i>",null])") << "a cancelled prompt answers null";

    ASSERT_EQ(prompts.dialogs.shown.size(), 4u);
    EXPECT_EQ(prompts.dialogs.shown[0].messageText, "Inbox");
    EXPECT_EQ(prompts.dialogs.shown[0].informativeText, "note");
    EXPECT_EQ(prompts.dialogs.shown[1].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(prompts.dialogs.shown[2].text, "keep");

    prompts.dialogs.reply = [](const PageDialogContent&) { return PageDialogPresenter::Reply{.accepted = false}; };
    EXPECT_EQ(evaluate(view->engineView(), "confirm('again?')"), "false");
}

TEST_F(PageDialogTest, AlertShowsTheWorkspaceIconOnceItHasOne) {
    loadAndWait("/page");
    evaluate(view->engineView(), "alert('without')");
    prompts.host.icon = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16);
    evaluate(view->engineView(), "alert('with')");
    EXPECT_EQ(prompts.dialogs.withIcon, (std::vector<bool>{false, true}));
}

TEST_F(PageDialogTest, BasicAuthenticationPageLoadsWithTheEnteredCredentials) {
    server.requireBasicAuth("/secret", "ann", "s3cret");
    server.serve("/secret", LoopbackServer::Response{.body = "<html><head><title>Secret</title></head></html>"});
    prompts.dialogs.reply = [](const PageDialogContent&) {
        return PageDialogPresenter::Reply{.accepted = true, .text = "ann", .password = "s3cret"};
    };
    view->load(server.url("/secret"));
    ASSERT_TRUE(runUntil([&] { return !host.finished.empty() && view->padTitle(); }, 30));

    // Asked twice where the engine gave up its first try before the answer came.
    ASSERT_FALSE(prompts.dialogs.shown.empty());
    EXPECT_LE(prompts.dialogs.shown.size(), 2u);
    EXPECT_EQ(prompts.dialogs.shown.back().kind, PageDialogKind::credentials);
    EXPECT_EQ(prompts.dialogs.shown.back().hostLine, "127.0.0.1");
    EXPECT_EQ(server.offeredCredentials(), std::vector<std::string>{"ann:s3cret"});
    EXPECT_EQ(view->padTitle(), "Secret");
    EXPECT_EQ(host.finished, std::vector<std::string>{"pad-1"});
}

// What a server answers a request without credentials: its own page saying the sign-in was refused.
LoopbackServer::Response refusal() {
    return {.status = 401,
            .body = "<html><head><title>Refused</title></head><body>Sign in first</body></html>",
            .headers = {{"WWW-Authenticate", R"(Basic realm="Test")"}}};
}

TEST_F(PageDialogTest, ACancelledSignInShowsTheServersRefusalAndSendsNoCredentials) {
    server.serve("/secret", refusal());
    prompts.dialogs.reply = [](const PageDialogContent&) { return PageDialogPresenter::Reply{.accepted = false}; };
    view->load(server.url("/secret"));
    ASSERT_TRUE(runUntil([&] { return view->padTitle() == std::optional<std::string>("Refused"); }, 30))
        << "the server's own page shows, as a browser shows it";

    EXPECT_EQ(prompts.dialogs.shown.size(), 1u);
    EXPECT_TRUE(server.offeredCredentials().empty());
    EXPECT_EQ(view->padURL(), server.url("/secret"));
}

TEST_F(PageDialogTest, DigestAuthenticationPageLoadsWithTheEnteredCredentials) {
    server.requireDigestAuth("/secret", "ann", "s3cret");
    server.serve("/secret", LoopbackServer::Response{.body = "<html><head><title>Secret</title></head></html>"});
    prompts.dialogs.reply = [](const PageDialogContent&) {
        return PageDialogPresenter::Reply{.accepted = true, .text = "ann", .password = "s3cret"};
    };
    view->load(server.url("/secret"));
    ASSERT_TRUE(runUntil([&] { return !host.finished.empty() && view->padTitle(); }, 30));

    ASSERT_FALSE(prompts.dialogs.shown.empty());
    EXPECT_LE(prompts.dialogs.shown.size(), 2u);
    EXPECT_EQ(prompts.dialogs.shown.back().kind, PageDialogKind::credentials);
    EXPECT_EQ(server.offeredCredentials(), std::vector<std::string>{"ann"});
    EXPECT_EQ(view->padTitle(), "Secret");
}

struct LeaveCase {
    const char* name;
    bool leave;
};

struct LeavePage : PageDialogTest, testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavePage, TheLeavePageQuestionDecidesWhetherTheNavigationGoesOn) {
    server.serve("/draft", LoopbackServer::Response{.body = R"(<html><head><title>Draft</title></head>
        <body style="margin:0;height:100vh"><script>
        window.addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = 'unsaved'; });
        </script></body></html>)"});
    ASSERT_NO_FATAL_FAILURE(loadAndWait("/draft", "Draft"));
    // The engine asks only for a page the user has touched.
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    runFor(0.5);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
    XTestDriver input;
    input.moveTo(x + 100, y + 100);
    runFor(0.1);
    input.click();
    runFor(0.5);

    const bool leave = GetParam().leave;
    prompts.dialogs.reply = [leave](const PageDialogContent& content) {
        return PageDialogPresenter::Reply{.accepted = content.kind == PageDialogKind::beforeUnload && leave};
    };
    view->load(server.url("/page"));
    ASSERT_TRUE(runUntil([&] { return !prompts.dialogs.shown.empty(); }, 20));
    const PageDialogContent& asked = prompts.dialogs.shown[0];
    EXPECT_EQ(asked.kind, PageDialogKind::beforeUnload);
    EXPECT_EQ(asked.messageText, "Draft") << "the page's title, never its own message";
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Leave Page", "Stay on Page"}));
    if (leave) {
        EXPECT_TRUE(runUntil([&] { return view->padTitle() == std::optional<std::string>("Inbox"); }, 20));
    } else {
        runFor(1.5);
        EXPECT_EQ(view->padTitle(), "Draft");
        EXPECT_EQ(server.hits("/page"), 0) << "the navigation never started";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LeavePage, testing::Values(LeaveCase{"Leave", true}, LeaveCase{"Stay", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RealPageDialogs : public PageDialogTest {
  protected:
    RealPageDialogs() { parts.dialogs = &dialogs; }

    static Gtk::MessageDialog* shownDialog() {
        for (Gtk::Window* top : Gtk::Window::list_toplevels())
            if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(top); dialog && dialog->get_mapped()) return dialog;
        return nullptr;
    }

    static PixelBox boxOf(Gtk::Window& window) {
        int x = 0, y = 0;
        window.get_window()->get_origin(x, y);
        return {x, y, window.get_window()->get_width(), window.get_window()->get_height()};
    }

    // The dialog as drawn, written under the build folder; its path.
    static std::string shot(const std::string& name) {
        Gtk::MessageDialog* dialog = shownDialog();
        if (!dialog || !waitForDrawing(GTK_WIDGET(dialog->gobj()))) return "(no dialog)";
        return DrawnLook::grab(boxOf(*dialog)).save("page-dialog-typed-" + name);
    }

    // Waits until a dialog is up and the X server gives it the keyboard, as the user sees it take the keys.
    void waitForDialogWithTheKeyboard() {
        ASSERT_TRUE(runUntil(
            [&] {
                Gtk::MessageDialog* dialog = shownDialog();
                if (!dialog || !dialog->get_window()) return false;
                const PixelBox box = boxOf(*dialog);
                return input.focusIsIn(box.x, box.y, box.width, box.height);
            },
            20))
            << "the dialog shows and holds the keyboard; "
            << (shownDialog() ? "a dialog shows without the keyboard" : "no dialog shows");
    }

    // The user name, Tab, the password, as the user types them into the sign-in that has the keyboard.
    void typeSignIn() {
        input.type("ann");
        input.key(XK_Tab);
        input.type("s3cret");
    }

    GtkPageDialogs dialogs{{}};
    XTestDriver input;
};

TEST_F(RealPageDialogs, KeysTypedIntoThePromptReachThePage) {
    std::vector<std::string> answers;
    server.serve("/ask", LoopbackServer::Response{.body = R"(<title>Ask</title><script>
        function ask() { fetch('/answer?' + encodeURIComponent(prompt('Your name?', 'def'))); }</script>)"});
    server.serve("/answer", [&](const std::string&, const std::string& query) {
        answers.push_back(query);
        return LoopbackServer::Response{.contentType = "text/plain", .body = "ok"};
    });
    view->load(server.url("/ask"));
    ASSERT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view->engineView()); }, 30));
    // Asked from a timer, so the script's own answer does not wait on the dialog.
    evaluateScript(view->engineView(), "setTimeout(ask, 0); 1");
    waitForDialogWithTheKeyboard();
    ASSERT_FALSE(HasFatalFailure());

    input.type("XY");
    const std::string typed = shot("prompt");
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }, 20)) << "Return answers the prompt; see " << typed;
    EXPECT_EQ(answers.front(), "XY") << "what was typed replaces the page's default text; see " << typed;
}

TEST_F(RealPageDialogs, TheSignInSendsTheCredentialsTypedIntoIt) {
    server.requireBasicAuth("/secret", "ann", "s3cret");
    server.serve("/secret", LoopbackServer::Response{.body = "<html><head><title>Secret</title></head></html>"});
    view->load(server.url("/secret"));
    const auto loaded = [&] { return view->padTitle() == std::optional<std::string>("Secret"); };
    std::string typed;
    // On a loaded machine the engine may give up a first try while it is typed into; the page then asks again.
    for (int asked = 0; asked < 3 && !loaded(); ++asked) {
        waitForDialogWithTheKeyboard();
        ASSERT_FALSE(HasFatalFailure());
        Gtk::MessageDialog* dialog = shownDialog();
        typeSignIn();
        typed = shot("sign-in");
        input.key(XK_Return);
        runUntil(
            [&] {
                Gtk::MessageDialog* shown = shownDialog();
                return loaded() || (shown && shown != dialog);
            },
            30);
    }
    ASSERT_TRUE(loaded()) << "the page loads with what was typed; see " << typed << "; the server was asked "
                          << server.authRequests() << " times and offered "
                          << testing::PrintToString(server.offeredCredentials())
                          << (shownDialog() ? "; a dialog still shows" : "; no dialog shows");
    ASSERT_FALSE(server.offeredCredentials().empty());
    EXPECT_EQ(server.offeredCredentials().back(), "ann:s3cret");
}

// Escape in the sign-in shows the server's refusal; Reload asks again, as a browser does.
TEST_F(RealPageDialogs, ACancelledSignInShowsTheServersPageAndReloadAsksAgain) {
    server.serve("/secret", refusal());
    view->load(server.url("/secret"));
    waitForDialogWithTheKeyboard();
    ASSERT_FALSE(HasFatalFailure());
    Gtk::MessageDialog* first = shownDialog();
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return view->padTitle() == std::optional<std::string>("Refused"); }, 30))
        << "the server's page shows; the pad's title is " << view->padTitle().value_or("(none)");
    ASSERT_FALSE(shownDialog());
    const int asked = server.hits("/secret");

    // As the pad's menu reloads it.
    view->reload();
    waitForDialogWithTheKeyboard();
    ASSERT_FALSE(HasFatalFailure()) << "Reload asks again; the server was asked " << server.hits("/secret") - asked
                                    << " more times";
    EXPECT_NE(shownDialog(), first);
    EXPECT_GT(server.hits("/secret"), asked);
    input.key(XK_Escape);
    EXPECT_TRUE(runUntil([&] { return !shownDialog(); }, 10));
}

// The engine gives a request up while its sign-in is still asked (here the load is stopped; on a loaded machine
// it may give up a page's first try by itself): the dialog goes with it, nothing typed into it is sent, and the
// page asks once more.
TEST_F(RealPageDialogs, ASignInTheEngineGaveUpLeavesWithItsDialogAndIsAskedAgain) {
    server.requireBasicAuth("/secret", "ann", "s3cret");
    server.serve("/secret", LoopbackServer::Response{.body = "<html><head><title>Secret</title></head></html>"});
    view->load(server.url("/secret"));
    waitForDialogWithTheKeyboard();
    ASSERT_FALSE(HasFatalFailure());
    input.type("bob");
    Gtk::MessageDialog* first = shownDialog();

    webkit_web_view_stop_loading(view->engineView());
    ASSERT_TRUE(runUntil([&] { return shownDialog() != first; }, 20)) << "the dialog goes with its request";
    waitForDialogWithTheKeyboard();
    ASSERT_FALSE(HasFatalFailure()) << "the page asks again";
    typeSignIn();
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return view->padTitle() == std::optional<std::string>("Secret"); }, 30));
    EXPECT_EQ(server.offeredCredentials(), std::vector<std::string>{"ann:s3cret"});
}

} // namespace
