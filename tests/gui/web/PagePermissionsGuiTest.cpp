// A loopback page in a real pad web view asks for the microphone (the engine's mock capture devices) and the
// real prompt window answers under Xvfb and openbox; the answer router stores it as the application would.
#include "platform/Resources.hpp"
#include "recipes/IconStore.hpp"
#include "support/FakeScheduler.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/PageSeams.hpp"
#include "support/WebPadFixture.hpp"
#include "support/XTestDriver.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "ui/panels/PopupConfirmWindowController.hpp"
#include "web/engine/SecurityOrigin.hpp"
#include "web/pad/PadWebView.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

using namespace tav;
using namespace tav::test;

namespace {

// Stores the answer for the asking origin in the pad's workspace before the page hears it, as the application
// controller does.
struct StoringAnswers final : PermissionAnswers {
    // The fixture's own records, which PagePermissions also reads, so an answer stored here is
    // what the next request finds.
    FakeWebRecords& records;
    int asked = 0;
    explicit StoringAnswers(FakeWebRecords& r) : records(r) {}
    void answerLocationPermission(bool yes, const std::string& padID, const std::string& origin, Reply reply) override {
        // Stored before the reply, so a page that asks again as soon as it hears the answer
        // already meets the stored one. An unknown pad throws in at(), while a missing workspace
        // or origin entry is created.
        records.workspaces[records.pads.at(padID).workspaceID].locationOrigins[origin] = yes;
        reply(yes);
    }
    void answerMediaPermission(bool yes, const std::string& padID, const std::string& origin, Reply reply) override {
        // Counts media answers alone; the tests read it to tell a prompted request from one the
        // stored answer decided.
        ++asked;
        records.workspaces[records.pads.at(padID).workspaceID].mediaOrigins[origin] = yes;
        reply(yes);
    }
};

// One object fills three roles for the prompt and the permissions: the workspace counts as
// focused, the pads as not slid out, and the remaining calls do nothing.
struct PromptHost final : PagePermissionHost, WorkspaceSlides, OutsideClickPause {
    bool isFocusedWorkspace(const std::string&) const override { return true; }
    bool padsSlidOut() const override { return false; }
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override {}
    void slideOut() override {}
    void pause(double) override {}
    void resume(double) override {}
    void restart() override {}
};

// The centre of a widget on the screen (measured from its toplevel: a widget may have a window of its own).
std::pair<int, int> centreOf(Gtk::Widget& widget) {
    Gtk::Widget& top = *widget.get_toplevel();
    int x = 0, y = 0, inX = 0, inY = 0;
    // Needs a realized toplevel, since an unrealized one has no GDK window to ask for its origin.
    gdk_window_get_origin(top.get_window()->gobj(), &x, &y);
    // With the toplevel at (300, 200) and an 80x30 widget at (20, 150) inside it, the centre is
    // (20 + 40, 150 + 15) = (60, 165), which gives (360, 365) on the screen.
    widget.translate_coordinates(top, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2, inX, inY);
    return {x + inX, y + inY};
}

// ask() empties the result before each request, so a test that polls after a second ask cannot
// take the first answer for the new one. The promise fills it in later with the track count or the
// error's name.
const char* page = R"(<!DOCTYPE html><html><body style="background:#fff"><script>
window.ask = function () {
  window.result = '';
  navigator.mediaDevices.getUserMedia({audio: true}).then(
    function (s) { window.result = 'stream ' + s.getAudioTracks().length; },
    function (e) { window.result = 'error ' + e.name; });
};
</script></body></html>)";

// How the test answers the prompt; not the Reply callback that StoringAnswers calls.
enum class Reply { allow, block, clickElsewhere };
struct Case {
    const char* name;
    Reply reply;
    // The exact text window.result must reach, such as "stream 1" for one audio track.
    const char* pageGets;
    bool stored;
};

// The members are built in the order they stand here, and later ones keep references to earlier
// ones: answers goes into prompt, and prompt and promptHost go into permissions. Keep that order
// when adding a member.
class PagePermissionsGui : public testing::TestWithParam<Case>, public WebPadFixture<> {
  protected:
    LoopbackServer server;
    IconStore icons{resources::path("images"), {}, nullptr};
    StoringAnswers answers{records};
    // Borrowed from the controller, which receives the window as a unique_ptr; null until the
    // first prompt is made.
    PopupConfirmWindow* window = nullptr;
    PopupConfirmWindowController prompt{
        answers,
        [](const std::string&) {
            // The same place for whatever pad is asked about, in the workspace W that SetUp gives
            // the pad.
            return std::optional(PopupConfirmWindowController::PadPlace{"W", {300, 200, 500, 400}});
        },
        [this] {
            // The name differs from the page's origin, so the title check fails if the prompt
            // names the pad instead of the asking page.
            auto made =
                std::make_unique<PopupConfirmWindow>(icons, [](const std::string&) { return std::string("Svc\nme"); });
            window = made.get();
            return made;
        }};
    PromptHost promptHost;
    PagePermissions permissions{records, promptHost, promptHost, prompt, promptHost, MainLoopScheduler::shared()};
    DeniedGeolocation geolocation{promptHost};
    GtkWidget* padWindow = nullptr;
    std::unique_ptr<PadWebView> view;

    void SetUp() override {
        records.pads["p"] = WebPadInfo{"svc.example", "W", false};
        // No stored answers yet, so the first request has to prompt.
        records.workspaces["W"] = {};
        records.addRecipe("svc.example");
        server.serve("/", LoopbackServer::Response{.body = page});
        padWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(padWindow), 900, 700);
        view = std::make_unique<PadWebView>(
            environment({.permissions = &permissions, .geolocation = &geolocation.engine}), "p", "svc.example");
        WebKitSettings* settings = webkit_web_view_get_settings(view->engineView());
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        // Mock devices let getUserMedia succeed on a machine without a microphone.
        webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
        gtk_container_add(GTK_CONTAINER(padWindow), view->rootWidget());
        gtk_widget_show_all(padWindow);
        view->load(server.url("/"));
        // The page must have loaded before a test calls window.ask. A fatal failure here makes
        // GoogleTest skip the test body, though TearDown still runs.
        ASSERT_TRUE(runUntil([&] { return !host.finished.empty(); }, 20));
    }
    void TearDown() override {
        // The view goes while the window holding its root widget, and the permissions it was
        // given, still exist.
        view.reset();
        gtk_widget_destroy(padWindow);
    }

    std::string result() { return evaluateScript(view->engineView(), "String(window.result)", ScriptValue::text, 10); }
    void ask() {
        // Sent without a callback, because the promise settles only after the prompt is answered,
        // and the test itself has to answer it.
        webkit_web_view_evaluate_javascript(view->engineView(), "window.ask(); 1", -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    }
    bool pageGot(const std::string& expected) {
        // Polls, since the page hears the answer some time after the click.
        return runUntil([&] { return result() == expected; }, 20);
    }
};

TEST_P(PagePermissionsGui, TheAnswerReachesThePageIsStoredAndIsNotAskedAgain) {
    ask();
    // The null check comes before the window is touched, and the click waits until the prompt is
    // active.
    ASSERT_TRUE(runUntil([&] { return prompt.windowShown() && window && window->window.is_active(); }, 20));
    // The fallback "?" matches no real origin, so a URL that could not be read fails the
    // comparisons below instead of throwing.
    const std::string origin = securityOriginText(server.url("/")).value_or("?");
    EXPECT_EQ(window->padTitle.get_text(), origin + " wants to:") << "the prompt names the page that asks";
    EXPECT_EQ(window->popupDescript.get_text(), "use your camera 📷") << "a microphone request names the camera";

    XTestDriver input;
    const auto [x, y] = GetParam().reply == Reply::allow   ? centreOf(window->allowButton)
                        : GetParam().reply == Reply::block ? centreOf(window->blockButton)
                                                           : std::pair{40, 40}; // on the pad's window
    input.moveTo(x, y);
    // Lets the pointer's move be handled before the button goes down.
    runFor(0.1);
    input.click();
    ASSERT_TRUE(pageGot(GetParam().pageGets)) << "the page has " << result() << " asked " << answers.asked;
    // Compares the whole map, so an answer filed under a second origin would fail too. A click
    // elsewhere is stored as false, just like Block.
    EXPECT_EQ(records.workspaces["W"].mediaOrigins, (std::map<std::string, bool>{{origin, GetParam().stored}}));
    ASSERT_TRUE(runUntil([&] { return !prompt.windowShown(); }, 5)) << "the prompt fades away";

    ask();
    ASSERT_TRUE(pageGot(GetParam().pageGets));
    EXPECT_EQ(answers.asked, 1) << "the stored answer decides the next request";
    EXPECT_FALSE(prompt.windowShown());
}

// The same server under another name is another origin, as another site the pad shows later would be.
TEST_P(PagePermissionsGui, AnAnswerGivenOnOneSiteIsNotTheNextSitesAnswer) {
    ask();
    ASSERT_TRUE(runUntil([&] { return prompt.windowShown() && window && window->window.is_active(); }, 20));
    // Answers through the window's callback without the pointer, so ClickElsewhere runs here
    // exactly as Block does.
    window->onAnswer(GetParam().reply == Reply::allow);
    ASSERT_TRUE(pageGot(GetParam().pageGets));
    ASSERT_TRUE(runUntil([&] { return !prompt.windowShown(); }, 5));

    const std::string other = "http://localhost:" + std::to_string(server.port()) + "/";
    view->load(other);
    const std::string host = "localhost:" + std::to_string(server.port());
    // Both halves are needed: until the new page replaces it, the old one still answers with its
    // own host and already has window.ask, and the new host may show before its script has run.
    ASSERT_TRUE(runUntil(
        [&] {
            return evaluateScript(view->engineView(), "location.host + ' ' + typeof window.ask", ScriptValue::text,
                                  5) == host + " function";
        },
        30));
    ask();
    ASSERT_TRUE(runUntil([&] { return prompt.windowShown() && window->window.is_active(); }, 20))
        << "the next site is asked about";
    EXPECT_EQ(window->padTitle.get_text(), "http://localhost:" + std::to_string(server.port()) + " wants to:");
    // Refused in every case, so after Allow the two sites must end with different answers.
    window->onAnswer(false);
    ASSERT_TRUE(pageGot("error NotAllowedError"));
    EXPECT_EQ(answers.asked, 2);
    EXPECT_EQ(records.workspaces["W"].mediaOrigins.size(), 2u);
}

// Each case runs both tests, six runs in all. GoogleTest accepts only letters, digits and
// underscores in the generated names.
INSTANTIATE_TEST_SUITE_P(Answers, PagePermissionsGui,
                         testing::Values(Case{"Allow", Reply::allow, "stream 1", true},
                                         Case{"Block", Reply::block, "error NotAllowedError", false},
                                         Case{"ClickElsewhere", Reply::clickElsewhere, "error NotAllowedError", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
