// The real program under Xvfb, driven as a user drives it: right-clicks on the index page's favourites bring
// up their menu, whose "Edit" opens the favourite panel and whose "Delete" removes the favourite; the engine
// button's menu stores the chosen engine, and a search then opens a pad at that engine's address. Elements
// are found on screen by colours of their own (the favourites' icons, the engine's mark).
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

// After gtest, whose names the X headers' macros would take.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <optional>

using namespace tav::test;
using nlohmann::json;

namespace {

// 8 x 8 solid PNGs, magenta and teal, which nothing else on the page shows.
const std::string kMagentaIcon =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAIAQMAAAD+wSzIAAAAA1BMVEX/AP804Oa6"
    "AAAAC0lEQVQI12NgQAUAABAAAaHFIcEAAAAASUVORK5CYII=";
const std::string kTealIcon = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAIAQMAAAD+wSzIAAAAA1BMVEUAyMgx5ioe"
                              "AAAAC0lEQVQI12NgQAUAABAAAaHFIcEAAAAASUVORK5CYII=";

bool near(const Rgb& p, int r, int g, int b, int slack = 6) {
    return std::abs(p.r - r) <= slack && std::abs(p.g - g) <= slack && std::abs(p.b - b) <= slack;
}

std::optional<std::pair<int, int>> magentaTile() {
    return findScreenPixels([](const Rgb& p) { return near(p, 255, 0, 255); });
}
std::optional<std::pair<int, int>> tealTile() {
    return findScreenPixels([](const Rgb& p) { return near(p, 0, 200, 200); });
}
// The marks of the engines, from their icons' main colours.
std::optional<std::pair<int, int>> googleMark() {
    return findScreenPixels([](const Rgb& p) { return near(p, 59, 120, 231, 10); });
}
bool bingMarkShown() {
    return countScreenPixels([](const Rgb& p) { return near(p, 23, 133, 122, 10); }) > 20;
}

json indexPagePrefs() {
    auto prefs = storedDocument("indexPagePrefs");
    return prefs && prefs->is_object() ? *prefs : json::object();
}

std::optional<json> favourite(const std::string& domainID) {
    for (const auto& f : indexPagePrefs().value("favRecipes", json::array()))
        if (f.value("domainID", "") == domainID) return f;
    return std::nullopt;
}

std::optional<json> storedPad(const std::string& domainID) {
    for (auto& pad : storedPads())
        if (pad.value("domainID", "") == domainID) return pad;
    return std::nullopt;
}

// Whether a viewable window anywhere in the tree carries this name (the window manager frames top-levels).
bool viewableWindowNamed(Display* display, Window window, const std::string& name) {
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) && windowName) {
        const bool match = name == windowName;
        XFree(windowName);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return true;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = viewableWindowNamed(display, children[i], name);
    if (children) XFree(children);
    return found;
}

bool favouritePanelShown() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool shown = viewableWindowNamed(display, DefaultRootWindow(display), "Favourite");
    XCloseDisplay(display);
    return shown;
}

void type(XTestDriver& input, const std::string& text) {
    for (char c : text)
        input.key(static_cast<unsigned long>(c));
}

class IndexPageMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        writeStoredDocument("indexPagePrefs", json{{"searchEngine", "google"},
                                                   {"suggestionOn", false},
                                                   {"favRecipes", json::array({
                                                                      {{"domainID", "notes.example.org"},
                                                                       {"title", "Notes"},
                                                                       {"icon", kMagentaIcon},
                                                                       {"url", "https://notes.example.org/"}},
                                                                      {{"domainID", "mail.example.com"},
                                                                       {"title", "Mail"},
                                                                       {"icon", kTealIcon},
                                                                       {"url", "https://mail.example.com/"}},
                                                                  })}});
        app = std::make_unique<ProgramUnderTest>();
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(runUntil([] { return magentaTile().has_value() && tealTile().has_value(); }, 80))
            << "the index page shows both favourites";
        runFor(1.0); // past the first show's pause of the click-outside monitor
    }

    void TearDown() override {
        if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
            saveScreenshot(std::string(dir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                           ".png");
    }

    // Clicks the point with the button and picks the menu's nth item with the keyboard. The menu opens
    // down and right of the pointer, over the element's own colour.
    void chooseFromMenuAt(std::pair<int, int> point, int button, int item) {
        input.moveTo(point.first, point.second);
        runFor(0.2);
        const Rgb under = screenPixel(point.first + 8, point.second + 8);
        const auto opened = [&] {
            const Rgb now = screenPixel(point.first + 8, point.second + 8);
            return now.r != under.r || now.g != under.g || now.b != under.b;
        };
        // A click the page was not ready for on a loaded machine is sent again after a silence.
        ASSERT_TRUE(runUntil(
            [&] {
                input.click(button);
                return runUntil(opened, 8);
            },
            40))
            << "the menu opens";
        runFor(0.3);
        for (int i = 0; i < item; ++i)
            input.key(XK_Down);
        input.key(XK_Return);
        runFor(0.5);
    }

    // Keys go to the panel once it is shown and has taken the focus.
    void waitForPanel() {
        ASSERT_TRUE(runUntil(favouritePanelShown, 20));
        runFor(0.5);
    }

    std::unique_ptr<ProgramUnderTest> app;
    XTestDriver input;
};

TEST_F(IndexPageMenus, EditRenamesTheFavouriteThroughThePanel) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*magentaTile(), 3, 1)); // "Edit"
    ASSERT_NO_FATAL_FAILURE(waitForPanel());
    // The panel opens on the title: Escape empties it, then the new title, Return to the address, Return saves.
    input.key(XK_Escape);
    type(input, "jotter");
    input.key(XK_Return);
    input.key(XK_Return);
    ASSERT_TRUE(
        runUntil([] { return favourite("notes.example.org").value_or(json{}).value("title", "") == "jotter"; }, 10));
    EXPECT_EQ(favourite("notes.example.org")->value("url", ""), "https://notes.example.org/");
    EXPECT_EQ(favourite("mail.example.com")->value("title", ""), "Mail");
    EXPECT_TRUE(runUntil([] { return !favouritePanelShown(); }, 10)) << "saving closes the panel";
    EXPECT_EQ(storedDocument("globalPrefs").value_or(json{}).value("mainState", -1), 0)
        << "working in the menu and the panel leaves the pads in";
}

TEST_F(IndexPageMenus, EscapeFromAnEmptyTitleClosesThePanelWithoutSaving) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*magentaTile(), 3, 1));
    ASSERT_NO_FATAL_FAILURE(waitForPanel());
    input.key(XK_Escape);
    runFor(0.3);
    EXPECT_TRUE(favouritePanelShown()) << "the first Escape only empties the title";
    input.key(XK_Escape);
    EXPECT_TRUE(runUntil([] { return !favouritePanelShown(); }, 10));
    EXPECT_EQ(favourite("notes.example.org")->value("title", ""), "Notes");
}

TEST_F(IndexPageMenus, AnotherWindowTakingFocusClosesThePanelWithoutSaving) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*magentaTile(), 3, 1));
    ASSERT_NO_FATAL_FAILURE(waitForPanel());
    input.key(XK_Escape);
    type(input, "changed");
    runFor(0.3);
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(other), 200, 100);
    gtk_widget_show(other);
    gtk_window_present(GTK_WINDOW(other));
    EXPECT_TRUE(runUntil([] { return !favouritePanelShown(); }, 10));
    gtk_widget_destroy(other);
    EXPECT_EQ(favourite("notes.example.org")->value("title", ""), "Notes");
}

TEST_F(IndexPageMenus, DeleteRemovesTheFavouriteAndThePageDropsIt) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*tealTile(), 3, 2)); // past the separator: "Delete"
    ASSERT_TRUE(runUntil([] { return !favourite("mail.example.com"); }, 10));
    EXPECT_TRUE(favourite("notes.example.org"));
    EXPECT_TRUE(runUntil([] { return !tealTile(); }, 10)) << "the page no longer shows it";
}

TEST_F(IndexPageMenus, ChosenEngineIsStoredShownAndSearchedWith) {
    const auto mark = googleMark();
    ASSERT_TRUE(mark);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuAt(*mark, 1, 2)); // google, bing, ...
    ASSERT_TRUE(runUntil([] { return indexPagePrefs().value("searchEngine", "") == "bing"; }, 10));
    EXPECT_TRUE(runUntil([] { return bingMarkShown(); }, 10)) << "the page shows the chosen engine";

    // The query field is right of the engine button.
    input.moveTo(mark->first + 120, mark->second);
    runFor(0.2);
    input.click();
    runFor(0.3);
    type(input, "tavloren");
    input.key(XK_Return);
    ASSERT_TRUE(runUntil([] { return storedPad("bing.com").has_value(); }, 10));
    EXPECT_EQ(storedPad("bing.com")->value("padOrigURL", ""), "https://www.bing.com/search?q=tavloren");
}

} // namespace
