// A real click on a loopback page's file input in a real pad web view opens the platform's file panel (its
// in-process dialog under Xvfb); the test answers the dialog as a person would.
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/PageSeams.hpp"
#include "support/TempDir.hpp"
#include "support/WebPadFixture.hpp"
#include "support/XTestDriver.hpp"
#include "web/pad/PadWebView.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>

using namespace tav;
using namespace tav::test;

namespace {

// One object plays every host role the permissions take, so a single list holds the calls in the
// order they came. Slides and workspace changes do nothing, and both permission questions are
// refused at once.
struct RecordingHost final : PagePermissionHost, WorkspaceSlides, PermissionPrompt, OutsideClickPause {
    std::vector<std::string> calls;
    bool isFocusedWorkspace(const std::string&) const override { return true; }
    bool padsSlidOut() const override { return false; }
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override {}
    void slideOut() override {}
    // std::to_string writes a double with six decimals, so pause(-1) is stored as "pause
    // -1.000000" and resume(0.5) as "resume 0.500000". The expectations below compare these exact
    // texts.
    void pause(double s) override { calls.push_back("pause " + std::to_string(s)); }
    void resume(double s) override { calls.push_back("resume " + std::to_string(s)); }
    void restart() override { calls.push_back("restart"); }
    void askLocationPermission(const std::string&, const std::string&, const std::string&, Reply reply) override {
        reply(false);
    }
    void askMediaPermission(const std::string&, const std::string&, const std::string&, Reply reply) override {
        reply(false);
    }
};

// The body has no margin and the input is a block of 400 by 120, so it fills the view's top left
// corner, where clickInput aims. window.result stays 'none' until a change event, then holds the
// chosen names joined by commas.
const char* page = R"(<!DOCTYPE html><html><body style="margin:0">
<input type="file" id="f" style="display:block;width:400px;height:120px">
<script>
window.result = 'none';
document.getElementById('f').addEventListener('change', function (e) {
  window.result = Array.from(e.target.files).map(function (f) { return f.name; }).join(',');
});
</script></body></html>)";

// The file panels open now: the in-process dialogs that stand in for the platform's panel.
std::vector<GtkFileChooser*> openPanels() {
    // Hidden dialogs are also among the toplevels, hence the check for visibility. The list cells
    // are freed here, while the windows stay GTK's own: a returned pointer is good as long as its
    // dialog lives.
    std::vector<GtkFileChooser*> panels;
    GList* all = gtk_window_list_toplevels();
    for (GList* w = all; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            panels.push_back(GTK_FILE_CHOOSER(w->data));
    g_list_free(all);
    return panels;
}

class FilePanel : public testing::Test, public WebPadFixture<> {
  protected:
    LoopbackServer server;
    RecordingHost permissionHost;
    // Both this and geolocation keep to the host declared above them, so the order of these
    // members matters: they are built after the host and destroyed before it.
    PagePermissions permissions{records,        permissionHost, permissionHost,
                                permissionHost, permissionHost, MainLoopScheduler::shared()};
    DeniedGeolocation geolocation{permissionHost};
    TempDir dir;
    GtkWidget* window = nullptr;
    std::unique_ptr<PadWebView> view;
    XTestDriver input;

    // The pad, its workspace, its recipe and the page are all in place before the view is built
    // and loads. A failed wait here is fatal, so the test body is then skipped, but TearDown still
    // runs.
    void SetUp() override {
        records.pads["p"] = WebPadInfo{"svc.example", "W", false};
        records.workspaces["W"] = {};
        records.addRecipe("svc.example");
        server.serve("/", LoopbackServer::Response{.body = page});
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
        gtk_window_move(GTK_WINDOW(window), 0, 0);
        view = std::make_unique<PadWebView>(
            environment({.permissions = &permissions, .geolocation = &geolocation.engine}), "p", "svc.example");
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        view->load(server.url("/"));
        // The first finished load shows that the input and its listener exist; a click before that
        // could hit an empty view.
        ASSERT_TRUE(runUntil([&] { return !host.finished.empty(); }, 20));
        runFor(0.5);
    }
    void TearDown() override {
        // The view goes before the window that contains its widget. Where a test has already reset
        // the view, this does nothing.
        view.reset();
        gtk_widget_destroy(window);
    }

    // A person's click on the file input.
    void clickInput() {
        // The pointer moves in root window coordinates, so the window's real origin is added,
        // wherever the window manager put it. With an origin of 0,0 the click lands at 100,60,
        // inside the 400 by 120 input.
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
        input.moveTo(x + 100, y + 60);
        runFor(0.1);
        input.click();
    }
    std::string result() { return evaluateScript(view->engineView(), "String(window.result)", ScriptValue::text, 10); }
};

// Follows one panel from click to chosen file: the pause is recorded, the page still answers
// scripts, a second click adds no panel, and accepting hands over the file and ends with a resume.
TEST_F(FilePanel, OnePanelAtATimeWithoutBlockingAndTheChosenFileReachesThePage) {
    const std::string chosen = dir.path() + "/notes.txt";
    std::ofstream(chosen) << "hello";

    clickInput();
    ASSERT_TRUE(runUntil([] { return openPanels().size() == 1; }, 10));
    EXPECT_EQ(permissionHost.calls, std::vector<std::string>{"pause -1.000000"}) << "held until it closes";
    EXPECT_EQ(result(), "none") << "the page runs on while the panel is open";

    // Back on the page, a second click opens nothing more.
    gtk_window_present(GTK_WINDOW(window));
    runFor(0.5);
    clickInput();
    // Gives a second panel time to appear; checking at once would pass even if one were on its
    // way.
    runFor(1.5);
    ASSERT_EQ(openPanels().size(), 1u);

    GtkFileChooser* panel = openPanels().front();
    ASSERT_TRUE(gtk_file_chooser_select_filename(panel, chosen.c_str()));
    // The panel reads its folder in the background; the choice holds once that has arrived.
    ASSERT_TRUE(runUntil(
        [&] {
            // The name is a fresh copy to be freed, or null while nothing is selected. Null is
            // tested first because a std::string must not be compared with a null pointer.
            gchar* selected = gtk_file_chooser_get_filename(panel);
            const bool done = selected && chosen == selected;
            g_free(selected);
            return done;
        },
        10));
    gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_ACCEPT);
    // The page sees the bare file name, not the folder it was chosen from.
    ASSERT_TRUE(runUntil([&] { return result() == "notes.txt"; }, 10)) << "the page has " << result();
    EXPECT_TRUE(openPanels().empty());
    EXPECT_EQ(permissionHost.calls.back(), "resume 0.500000");
}

// After a cancel the input holds no file and no change event has come, and the same input can open
// a panel again.
TEST_F(FilePanel, ACancelledPanelGivesThePageNoFileAndTheNextClickOpensOneAgain) {
    clickInput();
    ASSERT_TRUE(runUntil([] { return openPanels().size() == 1; }, 10));
    gtk_dialog_response(GTK_DIALOG(openPanels().front()), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(runUntil([] { return openPanels().empty(); }, 10));
    // Leaves time for a late change event, which would alter the result from 'none'.
    runFor(0.5);
    EXPECT_EQ(result(), "none");
    EXPECT_EQ(
        evaluateScript(view->engineView(), "String(document.getElementById('f').files.length)", ScriptValue::text, 10),
        "0");

    gtk_window_present(GTK_WINDOW(window));
    runFor(0.5);
    clickInput();
    EXPECT_TRUE(runUntil([] { return openPanels().size() == 1; }, 10));
}

// The view is destroyed first and the dialog answered afterwards. The single recorded pause must
// remain the whole list, so a resume sent by either step fails the test.
TEST_F(FilePanel, APanelLeftOpenWhenTheViewGoesAnswersNothing) {
    clickInput();
    ASSERT_TRUE(runUntil([] { return openPanels().size() == 1; }, 10));
    view.reset();
    gtk_dialog_response(GTK_DIALOG(openPanels().front()), GTK_RESPONSE_CANCEL);
    runFor(0.5);
    EXPECT_EQ(permissionHost.calls, std::vector<std::string>{"pause -1.000000"}) << "the watch is not resumed";
}

} // namespace
