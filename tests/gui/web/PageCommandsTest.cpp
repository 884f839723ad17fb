// A pad's page commands in real WebKit under Xvfb: the context-menu handler run on menus the engine's own
// constructor builds, element full screen asked by the page, and a file dragged from another window onto the
// index page, with a host that writes down what the view asks of the program.
#include "platform/Resources.hpp"
#include "recipes/BuiltinRecipes.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/PageScript.hpp"
#include "support/TempDir.hpp"
#include "support/WebPadFixture.hpp"
#include "support/XTestDriver.hpp"
#include "web/menu/PageContextMenu.hpp"
#include "web/menu/PageMenu.hpp"
#include "web/pad/PadWebView.hpp"
#include "web/policy/PageNewWindows.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Stands in for the program behind the view. Requests the tests check become lines of text in
// calls, in order of arrival, so comparing the whole vector catches an extra request as well as a
// missing one. Finished loads go to a list of their own, because loadAndWait counts them and they
// would otherwise turn up in every expected list of calls.
class RecordingHost : public WebPadHost {
  public:
    std::vector<std::string> calls;
    std::vector<std::string> finished;

    void closePad(const std::string& padID, bool) override { calls.push_back("close " + padID); }
    // Returns false without running the content maker, so no sub pad is ever made here. The
    // address is still written down, which lets a test tell that one was asked for.
    bool openSubPad(const std::string&, const std::string&, const std::string& url, std::optional<Rect>,
                    PadContentMaker) override {
        calls.push_back("subPad " + url);
        return false;
    }
    // The overrides with empty bodies leave no trace, so an empty calls list says nothing about
    // frame, pad info, address, key, freeze or load failure reports.
    void applyRequestedFrame(const std::string&, const std::string&, const Rect&) override {}
    void updatePadInfo(const std::string&, const std::string&, bool) override {}
    void padLoadFinished(const std::string& padID) override { finished.push_back(padID); }
    void padLoadFailed(const std::string&) override {}
    void keyTyped(const std::string&) override {}
    void padAddressChanged(const std::string&, const std::string&) override {}
    // std::to_string writes six decimals, so a zoom of 1.1 is recorded as "zoom pad-1 1.100000".
    // Expected strings have to spell it that way.
    void setPadZoom(const std::string& padID, double zoom) override {
        calls.push_back("zoom " + padID + " " + std::to_string(zoom));
    }
    void setFreeze(bool) override {}
    void goHome(const std::string& padID) override { calls.push_back("home " + padID); }
    void openCurrPageInExternalBrowser(const std::string& padID) override { calls.push_back("page " + padID); }
    // Both directions share one method, and the flag picks the word: true gives "fullscreen
    // pad-1", false gives "windowed pad-1".
    void setPadFullscreen(const std::string& padID, bool on) override {
        calls.push_back(std::string(on ? "fullscreen " : "windowed ") + padID);
    }
    void scheduleLoseFocusAction() override { calls.push_back("loseFocus"); }
    void openPad(const std::string& domainID, const std::string& url) override {
        calls.push_back("open " + domainID + " " + url);
    }
};

// Asks for the script's value as text, so callers compare strings. Arrays are wrapped in
// String(...) by the caller, which joins the entries with commas.
std::string evaluate(WebKitWebView* view, const std::string& script) {
    return evaluateScript(view, script, ScriptValue::text, 10);
}

// Tests call addPad, then makeView, then loadAndWait. The view sits in the fixture's window but
// belongs to the test, and it has to go before TearDown destroys that window. A view local to a
// test body does so by itself, since the body ends before TearDown runs.
class PageCommandsTest : public testing::Test, public WebPadFixture<RecordingHost> {
  protected:
    LoopbackServer server;
    std::string indexURL = *indexPageURLIn(resources::directory());
    GtkWidget* window = nullptr;

    void SetUp() override {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 600, 400);
    }
    // Destroying a toplevel also destroys the widgets still packed in it.
    void TearDown() override { gtk_widget_destroy(window); }

    // Writes the records a view is built on. A second call for the same pad overwrites its entry,
    // which is how one test switches isMain between passes. The recipe is added only if none is
    // cached, so rules a test has put on it survive another call.
    void addPad(const std::string& padID, const std::string& domainID, bool isMain = true) {
        records.pads[padID] = WebPadInfo{domainID, "ws", isMain};
        records.workspaces["ws"] = {};
        if (!records.cachedRecipe(domainID)) records.addRecipe(domainID);
    }

    // Builds the view, packs it and shows the window. A GtkWindow holds a single child, so a test
    // that makes a second view must first remove the first one's root widget.
    std::unique_ptr<PadWebView> makeView(const std::string& padID, const std::string& domainID) {
        auto view = std::make_unique<PadWebView>(environment({.indexPageURL = indexURL}), padID, domainID);
        // Xvfb has no graphics hardware, so the engine is told to draw without it before the
        // widget is shown or a page is loaded.
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view->engineView()),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_container_add(GTK_CONTAINER(window), view->rootWidget());
        gtk_widget_show_all(window);
        return view;
    }

    // Waits for the count of finished loads to grow past its value before the call. A test for a
    // non-empty list would be satisfied by an earlier load, and counting after load() could miss a
    // finish reported during it. A failed load adds nothing by itself and shows as false once the
    // time limit passes.
    bool loadAndWait(PadWebView& view, const std::string& url) {
        const std::size_t before = host.finished.size();
        view.load(url);
        return runUntil([&] { return host.finished.size() > before; }, 20);
    }
};

// What a menu shows: each item's title, "-" for a separator.
std::vector<std::string> titles(WebKitContextMenu* menu) {
    std::vector<std::string> shown;
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
        // Separators are sorted out first, as they have no title to read.
        if (webkit_context_menu_item_is_separator(item)) {
            shown.push_back("-");
            continue;
        }
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkAction* action = webkit_context_menu_item_get_action(item);
        // An item without an action or a label still takes a place as "?", so the list keeps the
        // menu's length and order and a comparison shows where the odd item is.
        shown.push_back(action && gtk_action_get_label(action) ? gtk_action_get_label(action) : "?");
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    return shown;
}

// Compares the whole label, mnemonic underscore included, so reload is found as "_Reload" and not
// as "Reload". Returns the first match, or null. The item belongs to the menu and is valid only
// while the menu keeps it.
WebKitContextMenuItem* itemTitled(WebKitContextMenu* menu, const std::string& title) {
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkAction* action = webkit_context_menu_item_get_action(item);
        if (action && gtk_action_get_label(action) && title == gtk_action_get_label(action)) return item;
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    return nullptr;
}

// The engine's menu for a click on a link: its usual items, built by its own constructor, and the engine's
// signal emitted on the view as it does before showing a menu.
struct EngineMenu {
    WebKitContextMenu* menu;
    bool cancelled = false;
    // The handlers connected to the view change the menu in place while the signal runs, so once
    // the constructor returns, menu holds what the user would see. A null link makes it a click on
    // the bare document.
    EngineMenu(WebKitWebView* view, const char* link) {
        GList* items = nullptr;
        items = g_list_append(
            items, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW));
        items = g_list_append(
            items, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD));
        items = g_list_append(items, webkit_context_menu_item_new_separator());
        items = g_list_append(items, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_RELOAD));
        menu = webkit_context_menu_new_with_items(items);
        // Frees the list cells alone. The menu has taken its own references to the items.
        g_list_free(items);
        // The context is a set of bits, and a click on a link carries the document bit as well.
        // The cast to guint matters because g_object_new reads its values as untyped variable
        // arguments and expects the property's own type.
        auto* hit = WEBKIT_HIT_TEST_RESULT(
            g_object_new(WEBKIT_TYPE_HIT_TEST_RESULT, "context",
                         guint(link ? WEBKIT_HIT_TEST_RESULT_CONTEXT_LINK | WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT
                                    : WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT),
                         "link-uri", link, nullptr));
        // A blank button press that fills the signal's event argument. It carries no position.
        GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
        gboolean handled = FALSE;
        // The signal returns a boolean, so the address for the result comes last. TRUE means that
        // a handler wants no menu shown.
        g_signal_emit_by_name(view, "context-menu", menu, event, hit, &handled);
        cancelled = handled;
        gdk_event_free(event);
        g_object_unref(hit);
    }
    ~EngineMenu() { g_object_unref(menu); }
    // Triggers the item's action as choosing it would, with no menu on the screen. The assertions
    // return from this method only: after a title that isn't found the failure is recorded and the
    // test goes on.
    void activate(const std::string& title) {
        WebKitContextMenuItem* item = itemTitled(menu, title);
        ASSERT_NE(item, nullptr) << title;
        GAction* action = webkit_context_menu_item_get_gaction(item);
        ASSERT_NE(action, nullptr) << title;
        g_action_activate(action, nullptr);
    }
};

TEST_F(PageCommandsTest, LinkMenuGetsThePadItemsAndThePageBlock) {
    addPad("pad-1", "app.example");
    // Every address opens in a pad, so "open outside" has a rule to turn to the browser.
    records.recipes["app.example"]->urlRules = {UrlRule{}};
    server.serve("/", LoopbackServer::Response{.body = "<a href='/other'>other</a>"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    EngineMenu menu(view->engineView(), "https://elsewhere.example/thread/7");
    EXPECT_FALSE(menu.cancelled);
    EXPECT_TRUE(view->menu()->linkMenuOpen());
    // The engine's four entries are still here in their order, the first now ending in "New _Pad"
    // instead of "New _Window", with eight more around them. That is why two separators stand side
    // by side before "_Reload".
    const std::vector<std::string> expected{"Open Link in New _Pad",
                                            "Open Link in External Browser",
                                            "Copy Link Loc_ation",
                                            "Copy URL",
                                            "Open Page in External Browser",
                                            "-",
                                            "+ Zoom In",
                                            "\u2212 Zoom Out",
                                            "Reset Zoom",
                                            "-",
                                            "-",
                                            "_Reload"};
    EXPECT_EQ(titles(menu.menu), expected);

    menu.activate("Open Link in External Browser");
    // The fixture's opener notes the address together with how it was asked for, here a click.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://elsewhere.example/thread/7 (click)"});
    EXPECT_FALSE(view->newWindows().openInBrowserFlag()) << "the one-shot flag is used up";
    EXPECT_TRUE(host.calls.empty()) << "no pad opens for it";

    menu.activate("+ Zoom In");
    menu.activate("Open Page in External Browser");
    // The list was still empty after the link command, so it holds just these two requests, in the
    // order the items were activated.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"zoom pad-1 1.100000", "page pad-1"}));

    menu.activate("Copy URL");
    // Runs the main loop until the clipboard answers and returns a new string, which the caller
    // frees.
    gchar* copied = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    // The address of the page, not of the link the menu was opened on.
    EXPECT_STREQ(copied, server.url("/").c_str());
    g_free(copied);

    // No real menu was shown, so the test has to send the closing signal itself. The view must
    // then stop reporting an open link menu.
    g_signal_emit_by_name(view->engineView(), "context-menu-dismissed");
    EXPECT_FALSE(view->menu()->linkMenuOpen());
}

// An ignore rule also wins over the explicit wish for the browser: neither the opener nor the host
// hears of the link. The one-shot flag must be cleared on this path too, or it would carry over to
// a later link.
TEST_F(PageCommandsTest, IgnoredLinkOpensNothingAnywhere) {
    addPad("pad-1", "app.example");
    UrlRule ignore;
    ignore.actionType = UrlActionType::Ignore;
    records.recipes["app.example"]->urlRules = {ignore};
    server.serve("/", LoopbackServer::Response{.body = "page"});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));

    EngineMenu menu(view->engineView(), "https://elsewhere.example/");
    menu.activate("Open Link in External Browser");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(view->newWindows().openInBrowserFlag());
}

// The same four items go in and come out, with no pad titles and no page block.
TEST_F(PageCommandsTest, IndexPageKeepsTheEnginesMenu) {
    addPad("index", kIndexPageRecipeID);
    auto view = makeView("index", kIndexPageRecipeID);
    ASSERT_TRUE(loadAndWait(*view, indexURL));
    EngineMenu menu(view->engineView(), "https://elsewhere.example/");
    EXPECT_EQ(titles(menu.menu),
              (std::vector<std::string>{"Open Link in New _Window", "Copy Link Loc_ation", "-", "_Reload"}));
}

TEST_F(PageCommandsTest, CopyURLOfALocalFileIsItsPath) {
    TempDir dir;
    const std::string path = dir.path() + "/my notes.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // page loads it.
    std::ofstream(path) << "notes";
    addPad("pad-1", "app.example");
    auto view = makeView("pad-1", "app.example");
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    ASSERT_TRUE(loadAndWait(*view, uri));
    g_free(uri);
    view->menu()->copyURL();
    gchar* copied = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    EXPECT_STREQ(copied, path.c_str());
    g_free(copied);
}

// The page logs each change of full screen: true on entering, false on leaving. Read with
// String(...), the log is "true" after one entry and "true,false" after the way back.
const std::string videoPage = R"(<!DOCTYPE html><html><body style="margin:0">
<div id="player" style="width:200px;height:100px;background:#333"></div>
<script>
window.changes = [];
document.addEventListener("fullscreenchange", () => window.changes.push(!!document.fullscreenElement));
</script></body></html>)";

TEST_F(PageCommandsTest, ElementFullScreenMakesThePadsWayAndBringsThemBack) {
    addPad("pad-1", "app.example");
    server.serve("/", LoopbackServer::Response{.body = videoPage});
    auto view = makeView("pad-1", "app.example");
    ASSERT_TRUE(loadAndWait(*view, server.url("/")));
    GtkWidget* engine = GTK_WIDGET(view->engineView());

    // Evaluated scripts count as the user's gesture, which full screen needs.
    evaluate(view->engineView(), "document.getElementById('player').requestFullscreen(); 1");
    // Comparing the whole log, not just its last entry, also proves that the page saw one single
    // change.
    ASSERT_TRUE(runUntil([&] { return evaluate(view->engineView(), "String(window.changes)") == "true"; }, 30));
    EXPECT_EQ(host.calls, std::vector<std::string>{"fullscreen pad-1"});
    EXPECT_TRUE(view->padInFullscreen());
    // The engine's widget is moved into another toplevel for the time of full screen, so the
    // toplevel has to be asked for again here.
    GtkWidget* player = gtk_widget_get_toplevel(engine);
    ASSERT_NE(player, window) << "the element plays in a window of its own";
    GdkWindow* shown = gtk_widget_get_window(player);
    ASSERT_TRUE(shown);
    // The page hears of it before the window manager has answered.
    EXPECT_TRUE(runUntil([&] { return gdk_window_get_state(shown) & GDK_WINDOW_STATE_FULLSCREEN; }, 30));

    // The request to go home is dropped while the element is full screen, so the count stays at
    // one.
    view->goHome();
    EXPECT_EQ(host.calls.size(), 1u) << "the full-screen window belongs to no pad";

    evaluate(view->engineView(), "document.exitFullscreen(); 1");
    // The host and the page hear of the change separately. This waits for the host's call, and the
    // page's own log is awaited further down.
    ASSERT_TRUE(runUntil([&] { return host.calls.size() == 2; }, 30));
    EXPECT_EQ(host.calls.back(), "windowed pad-1");
    EXPECT_FALSE(view->padInFullscreen());
    EXPECT_EQ(gtk_widget_get_toplevel(engine), window) << "the view is back in its pad";
    // The right window is not enough: the engine must be a direct child of the pad's root widget
    // again.
    EXPECT_EQ(gtk_widget_get_parent(engine), view->rootWidget());
    EXPECT_TRUE(runUntil([&] { return evaluate(view->engineView(), "String(window.changes)") == "true,false"; }, 30));

    // Again, leaving at once, before the window manager may have made the window full screen.
    evaluate(view->engineView(), "document.getElementById('player').requestFullscreen(); 1");
    ASSERT_TRUE(runUntil([&] { return host.calls.size() == 3; }, 30));
    evaluate(view->engineView(), "document.exitFullscreen(); 1");
    ASSERT_TRUE(runUntil([&] { return host.calls.size() == 4; }, 30));
    EXPECT_EQ(host.calls.back(), "windowed pad-1");
    EXPECT_EQ(gtk_widget_get_toplevel(engine), window);
    EXPECT_TRUE(
        runUntil([&] { return evaluate(view->engineView(), "String(window.changes)").ends_with("false"); }, 30));
}

TEST_F(PageCommandsTest, FullScreenSwitchedOffOrInASubPadIsRefused) {
    struct Case {
        bool enabled, isMain;
    };
    // Each case switches off one of the two conditions and keeps the other, so either alone must
    // be enough to refuse.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        records.fullScreenEnabled = c.enabled;
        addPad("pad-1", "app.example", c.isMain);
        server.serve("/", LoopbackServer::Response{.body = videoPage});
        auto view = makeView("pad-1", "app.example");
        ASSERT_TRUE(loadAndWait(*view, server.url("/")));
        // Switched off, the engine offers the page no full screen at all.
        EXPECT_EQ(evaluate(view->engineView(), "typeof document.getElementById('player').requestFullscreen"),
                  "undefined");
        // Empties the window for the view of the next pass.
        gtk_container_remove(GTK_CONTAINER(window), view->rootWidget());
    }
}

// A window of the test's own that offers one file address for dragging, as a file manager would.
struct FileSource {
    GtkWidget* window;
    std::string uri;
    explicit FileSource(const std::string& path) {
        gchar* u = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        uri = u;
        g_free(u);
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 150, 150);
        // The index window is moved to 100,100 and is 600 wide, so it ends near 700. Starting at
        // 900 keeps the two apart, and the drag has to cross a gap.
        gtk_window_move(GTK_WINDOW(window), 900, 100);
        // An event box has a window of its own to receive the press that starts the drag.
        GtkWidget* box = gtk_event_box_new();
        gtk_container_add(GTK_CONTAINER(window), box);
        GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
        // The handler gets this object's address, so the source must stay where it is until its
        // window is destroyed.
        g_signal_connect(box, "drag-data-get", G_CALLBACK(giveData), this);
        gtk_widget_show_all(window);
    }
    ~FileSource() { gtk_widget_destroy(window); }
    // GTK calls this when the receiving side asks for the data. The array must end in null, as its
    // length is not passed.
    static void giveData(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, FileSource* self) {
        gchar* uris[] = {const_cast<gchar*>(self->uri.c_str()), nullptr};
        gtk_selection_data_set_uris(data, uris);
    }
};

// Root coordinates of a point inside a widget.
void rootPoint(GtkWidget* widget, int x, int y, int& rootX, int& rootY) {
    // The origin is that of the GDK window the widget draws in. A widget without its own window
    // shares its parent's, so its allocation is added: origin 100,100, allocation 10,20 and point
    // 5,5 give 115,125. With its own window the same point is 105,105. The widget must be
    // realized, or there is no window to ask.
    gdk_window_get_origin(gtk_widget_get_window(widget), &rootX, &rootY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (!gtk_widget_get_has_window(widget)) {
        rootX += allocation.x;
        rootY += allocation.y;
    }
    rootX += x;
    rootY += y;
}

// Presses on the source, moves in steps over the target (as a hand does, so the drag starts and every window
// on the way hears it), and then either releases there or moves back out first.
void dragFileOnto(GtkWidget* source, GtkWidget* target, bool leaveBeforeRelease, const std::function<void()>& over) {
    // Both end points are worked out once, before the press, so neither window may move during the
    // drag. Each pause runs the main loop, which the source and the target need to follow the
    // drag, since both live in this process.
    XTestDriver input;
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    rootPoint(source, 75, 75, fromX, fromY);
    rootPoint(target, gtk_widget_get_allocated_width(target) / 2, gtk_widget_get_allocated_height(target) / 2, toX,
              toY);
    input.moveTo(fromX, fromY);
    runFor(0.2);
    input.press(1);
    runFor(0.2);
    for (int step = 1; step <= 20; ++step) {
        // Multiplies before dividing so that the last step lands exactly on the target. From 975
        // to 400 the first step gives 975 - 28 = 947 and the twentieth gives 400. Dividing first
        // would lose the fraction each time and stop at 415.
        input.moveTo(fromX + (toX - fromX) * step / 20, fromY + (toY - fromY) * step / 20);
        runFor(0.05);
    }
    runFor(0.5);
    // Runs with the button still held over the target, the moment when the page should show its
    // drop state.
    if (over) over();
    if (leaveBeforeRelease) {
        // Retraces the same points down to step 0, so the button is released where it was pressed.
        for (int step = 19; step >= 0; --step) {
            input.moveTo(fromX + (toX - fromX) * step / 20, fromY + (toY - fromY) * step / 20);
            runFor(0.05);
        }
    }
    input.release(1);
    runFor(0.5);
}

// Keeps an index page loaded and placed for each drop test. Unlike in the other tests the view is
// a member, so it outlives the test body and TearDown has to let go of it.
class IndexDropTest : public PageCommandsTest {
  protected:
    TempDir dir;
    std::unique_ptr<PadWebView> view;

    void SetUp() override {
        PageCommandsTest::SetUp();
        addPad("index", kIndexPageRecipeID);
        view = makeView("index", kIndexPageRecipeID);
        gtk_window_move(GTK_WINDOW(window), 100, 100);
        ASSERT_TRUE(loadAndWait(*view, indexURL));
    }
    void TearDown() override {
        // Must come before the base class destroys the window. Left to the destructor, the view
        // would go only after its widgets had been destroyed under it.
        view.reset();
        PageCommandsTest::TearDown();
    }
    std::string file(const std::string& name) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    // Puts both facts into one string: "off" when the overlay is hidden, otherwise "on " and the
    // path it shows.
    std::string blur() {
        return evaluate(view->engineView(), "document.getElementById('drag-blur').hidden ? 'off' : "
                                            "'on ' + document.getElementById('drag-path').textContent");
    }
};

TEST_F(IndexDropTest, SupportedFileShowsTheDropStateAndOpensInAPadWhenDropped) {
    // The double quotes in the name would end a script string early if the path were handed to the
    // page without escaping.
    const std::string path = file("cat \"one\".png");
    FileSource source(path);
    // Gives the source window time to be mapped and placed before its coordinates are read.
    runFor(0.5);
    std::string during;
    dragFileOnto(source.window, GTK_WIDGET(view->engineView()), false, [&] { during = blur(); });
    EXPECT_EQ(during, "on " + path) << "the path reaches the page whole, quotes and all";
    ASSERT_TRUE(runUntil([&] { return !host.calls.empty(); }, 5));
    // The pad's domain is "__LOCAL__" followed by the bare file name, while the address stays in
    // its percent-encoded form. Comparing the whole list also rules out a second pad.
    EXPECT_EQ(host.calls, std::vector<std::string>{"open __LOCAL__cat \"one\".png " + source.uri});
    EXPECT_EQ(blur(), "off");
    EXPECT_EQ(view->padURL(), indexURL) << "the index page stays";
}

TEST_F(IndexDropTest, DraggedOutAgainOnlyClearsTheDropState) {
    FileSource source(file("cat.png"));
    runFor(0.5);
    std::string during;
    dragFileOnto(source.window, GTK_WIDGET(view->engineView()), true, [&] { during = blur(); });
    // Two characters are enough to tell the states apart, since "off" gives "of".
    EXPECT_EQ(during.substr(0, 2), "on");
    EXPECT_EQ(blur(), "off");
    // Nothing can be waited for when nothing should happen, so the test leaves time for a late
    // request to show up.
    runFor(0.5);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(IndexDropTest, UnsupportedFileChangesNothing) {
    // Only the letter case sets this name apart from the accepted "cat.png", so the check on the
    // file's ending must heed case.
    FileSource source(file("CAT.PNG"));
    runFor(0.5);
    std::string during;
    dragFileOnto(source.window, GTK_WIDGET(view->engineView()), false, [&] { during = blur(); });
    EXPECT_EQ(during, "off");
    runFor(0.5);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(view->padURL(), indexURL) << "the index page stays";
}

TEST_F(PageCommandsTest, HomeAsksTheHostFromAWindowOnly) {
    addPad("pad-1", "app.example");
    auto view = makeView("pad-1", "app.example");
    view->goHome();
    EXPECT_EQ(host.calls, std::vector<std::string>{"home pad-1"});
    // Out of the window the view has no pad window around it, and the second request must not
    // reach the host.
    gtk_container_remove(GTK_CONTAINER(window), view->rootWidget());
    view->goHome();
    EXPECT_EQ(host.calls.size(), 1u);
}

} // namespace
