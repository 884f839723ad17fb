// The sidebar in a real pad window under Xvfb and openbox: icons in stored order, a click that switches, an
// XTest drag that reorders and stores, a badge, and screenshots in the light and dark themes.
#include "controls/ThemeHelper.hpp"
#include "pads/MainPadActions.hpp"
#include "pads/Pad.hpp"
#include "pads/PadWindows.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/Resources.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/Drawing.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "support/XTestDriver.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"
#include "unit/recipes/IconTestSupport.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace tav;
using namespace tav::test;

namespace {

// The sidebar lives in the side strip; these cases never drag the pad.
class NoDragTarget final : public DragTarget {
  public:
    Point origin() const override { return {}; }
    void moveTo(Point) override {}
};

// One object plays all five parts the controller calls. It acts on nothing: each request becomes a
// recorded value that a test reads afterwards, and the two questions with a settable answer,
// isMainPadShown() and settingsPanelShown(), read fields that a test sets beforehand.
class RecordingActions final : public WorkspaceSlides,
                               public MainPadActions,
                               public PadWindows,
                               public SettingsPanel,
                               public SidebarMainMenu {
  public:
    // Holds plain pointers and owns no pad. When a test destroys a pad while the controller lives
    // on, its entry has to go before the main loop runs again, because window() hands the pointer
    // out as it is.
    std::map<std::string, Pad*> pads;
    std::vector<std::string> shown;
    // Empty by default, so isMainPadShown() is false for A, B and C until a test names one of
    // them.
    std::string activeWorkspace;
    int panels = 0;

    // The same object fills each slot and converts to the interface wanted there. Requests made
    // through different interfaces therefore land in one `calls` list, which is what lets a test
    // check their relative order.
    SidebarActions seams() { return {*this, *this, *this, *this, *this}; }
    void showWorkspace(const std::string& workspaceID) override { shown.push_back(workspaceID); }
    void slideInCurrentWorkspace() override { calls.push_back("slide in"); }
    bool isMainPadShown(const std::string& workspaceID) override { return workspaceID == activeWorkspace; }
    void runMainPadAction(const std::string&, PadAction) override {}
    void refreshMainPad(const std::string&) override {}
    Pad* window(const std::string& padID) const override {
        const auto found = pads.find(padID);
        return found == pads.end() ? nullptr : found->second;
    }
    // The closing callback is dropped, so a panel opened here never reports that it closed, and
    // whatever the controller marks while a panel is open stays marked for the test to see.
    PanelResult showSettingsPanel(const std::string&, Point, std::function<void()>) override {
        ++panels;
        return PanelResult::opened;
    }
    // What the buttons asked, in order.
    std::vector<std::string> calls;
    bool panelShown = false;
    SidebarController* sidebar = nullptr;
    std::function<void()> menuClosed;
    bool showMainMenu(Gtk::Widget&, std::function<void()> closed) override {
        // The text records the controller's state at the moment of the request. "menu while
        // marked" means that sidebarMenuShown was already set when the menu was asked for; setting
        // it afterwards would record plain "menu" and fail the button cases.
        calls.push_back(sidebar && sidebar->sidebarMenuShown ? "menu while marked" : "menu");
        // Kept rather than run, so that a test decides when the menu closes and can look at the
        // mark before and after.
        menuClosed = std::move(closed);
        return true;
    }
    void slideOut() override { calls.push_back("slide out"); }
    bool settingsPanelShown() const override { return panelShown; }
    // Two texts keep a fading close apart from an immediate one. Clearing panelShown makes a later
    // settingsPanelShown() in the same click answer as it would once the panel has gone.
    void hideSettingsPanel(bool animated) override {
        calls.push_back(animated ? "panel fades" : "panel goes");
        panelShown = false;
    }
};

// The colour is read as RRGGBBAA, so 0xd03030ff is an opaque red.
Glib::RefPtr<Gdk::Pixbuf> solid(guint32 rgba) {
    auto p = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 64, 64);
    p->fill(rgba);
    return p;
}

struct Rgb8 {
    int r, g, b;
};

// Builds the stores, the controller and a mapped pad window for each test. Members stand in order
// of dependency: the stores take references to what is declared above them, and reverse
// destruction then removes the users first. The controller and its pad are the exception, which
// TearDown() handles.
class SidebarGuiTest : public testing::Test {
  protected:
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher versions;
    std::unique_ptr<StoredDocuments> documents;
    std::unique_ptr<GlobalPrefsStore> prefs;
    std::unique_ptr<IndexPageStore> indexPage;
    std::unique_ptr<DataStore> store;
    NotificationStore notes;
    NoIconFetcher iconFetcher;
    std::unique_ptr<IconStore> icons;
    RecordingActions actions;
    std::unique_ptr<SidebarController> controller;
    NoDragTarget noDrag;
    std::unique_ptr<Pad> pad;
    XTestDriver input;
    // At 400 points the pad is taller than the 215 that three icons need, so the sidebar starts at
    // a scale of exactly 1 and the tests can use unscaled sizes.
    static constexpr int kPadX = 100, kPadY = 50, kPadW = 300, kPadH = 400;

    void SetUp() override {
        WorkspaceInfos stored;
        // Each workspace with its pad: workspaces whose pads are missing are left as stored for the run.
        PadInfoMap pads;
        // The loop's order is the stored order that the icons are expected to show. Each pad
        // points back to its workspace through workspaceID.
        for (const char* ws : {"A", "B", "C"}) {
            stored.workspaceGroups.push_back(WorkspaceGroup{std::string("mail"), std::string(ws), {}});
            PadInfo pad;
            pad.padID = std::string("pad-") + ws;
            pad.workspaceID = ws;
            pad.domainID = "mail";
            pad.padURL = "https://mail.example/";
            pads.insert_or_assign(pad.padID, pad);
        }
        // Both records are written before the stores are built and loaded, so the icon order under
        // test comes out of the stored JSON and not from calls on a live store.
        defaults.setData("padInfos", record_json::encodePadInfos(pads));
        defaults.setData("workspaceInfos", record_json::encodeWorkspaceInfos(stored));
        documents = std::make_unique<StoredDocuments>(defaults, scheduler);
        prefs = std::make_unique<GlobalPrefsStore>(*documents);
        indexPage = std::make_unique<IndexPageStore>(*documents, recipes);
        store = std::make_unique<DataStore>(*documents, recipes, scheduler, versions);
        tav::loadStoredState(*store, *prefs, *indexPage);
        // With A focused, a click on B or C means a switch, while a click on A means opening its
        // panel.
        prefs->setCurrFocusedWorkspace("A");
        icons = std::make_unique<IconStore>(resources::path("images"), IconStore::Sources{}, &iconFetcher);
        // A different colour for each workspace lets a person tell the icons apart in the
        // screenshots. The images are set directly, so no icon has to be fetched.
        icons->workspaceIcon("A", IconRole::Primary)->setImage(solid(0xd03030ff), 100);
        icons->workspaceIcon("B", IconRole::Primary)->setImage(solid(0x30a030ff), 100);
        icons->workspaceIcon("C", IconRole::Primary)->setImage(solid(0x3050d0ff), 100);
        controller = std::make_unique<SidebarController>(SidebarController::Services{
            *store, *prefs, notes, *icons, [](const std::string& ws) { return "Mail\n" + ws; }});
        // The actions are in place before attach() and before any click can reach the controller.
        controller->setActions(actions.seams());
        actions.sidebar = controller.get();
        pad = std::make_unique<Pad>(noDrag);
        actions.pads["pad1"] = pad.get();
        // The background frame and the window size are two separate values. They agree here; the
        // test of a clipped window sets them apart to see which one decides the scale.
        pad->placeBackground(0, 0, kPadW, kPadH);
        pad->move(kPadX, kPadY);
        pad->resize(kPadW, kPadH);
        pad->show();
        controller->attach("pad1", *pad);
        // The last icon stands for the whole column. GTK reports a height of 1 for a widget that
        // has not been laid out yet, so a larger value shows that real positions can be read.
        ASSERT_TRUE(runUntil([&] { return pad->get_mapped() && iconAt(2) && iconAt(2)->get_allocated_height() > 1; }));
        ASSERT_TRUE(waitForDrawing(GTK_WIDGET(pad->gobj())));
    }

    void TearDown() override {
        // By member order the pad would be destroyed first. The explicit resets take the
        // controller down while its pad still exists. Both do nothing on a pointer that a test has
        // already emptied.
        controller.reset();
        pad.reset();
    }

    // Returns null while there is no sidebar or when the index is past the end, so a waiting
    // condition can call it before the icons exist. It reads the list afresh on each call, so
    // after a reorder index 0 is the new first icon.
    SidebarIconView* iconAt(std::size_t i) {
        auto* view = controller->sidebar();
        if (!view) return nullptr;
        auto list = view->iconGroupsView()->icons();
        return i < list.size() ? list[i] : nullptr;
    }

    // Gives the order of the icon views, not of the store, so a test can compare the two. It needs
    // an existing sidebar, which SetUp() has waited for.
    std::vector<std::string> shownOrder() {
        std::vector<std::string> ids;
        for (auto* icon : controller->sidebar()->iconGroupsView()->icons())
            ids.push_back(icon->workspaceID);
        return ids;
    }

    // Root coordinates of a point inside a widget.
    static Point rootOf(Gtk::Widget& w, double x, double y) {
        int ox = 0, oy = 0;
        // The widget must be realized, or it has no window to ask. For example, with the window's
        // origin at (100, 50) and a windowless widget allocated at (0, 76), the inner point (15,
        // 15) becomes (115, 141).
        w.get_window()->get_origin(ox, oy);
        const auto a = w.get_allocation();
        // A widget without a window of its own is allocated in its parent window's coordinates.
        const double bx = w.get_has_window() ? 0 : a.get_x(), by = w.get_has_window() ? 0 : a.get_y();
        return {ox + bx + x, oy + by + y};
    }

    Point centreOf(Gtk::Widget& widget) {
        return rootOf(widget, widget.get_allocated_width() / 2.0, widget.get_allocated_height() / 2.0);
    }

    void clickOn(Gtk::Widget& widget, int button) {
        const Point p = centreOf(widget);
        // A synthetic click lands wherever the pointer is, so the pointer moves first. The short
        // run of the main loop lets the widget see it arrive before the button goes down.
        input.moveTo(int(p.x), int(p.y));
        runFor(0.1);
        input.click(button);
    }

    // Pixels of the widget's square on screen that match.
    int pixelsOf(Gtk::Widget& widget, const std::function<bool(const Rgb&)>& match) {
        // Reads the screen and not the widget's own surface. The widget has to be drawn and
        // uncovered before the count means anything.
        const Point p = rootOf(widget, 0, 0);
        return countScreenPixels(int(p.x), int(p.y), widget.get_allocated_width(), widget.get_allocated_height(),
                                 match);
    }

    std::string artifactPath(const std::string& name) {
        // An unset or empty variable falls back to the test's temporary folder. The chosen folder
        // is created with its parents when it is missing, and an existing one is left as it is.
        const char* dir = std::getenv("TAV_ARTIFACT_DIR");
        std::string base = dir && *dir ? dir : tempDir.path();
        std::filesystem::create_directories(base);
        return base + "/" + name;
    }
    TempDir tempDir;
};

TEST_F(SidebarGuiTest, ThreeWorkspacesShowThreeIconsInStoredOrder) {
    EXPECT_EQ(shownOrder(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(controller->iconsCount(), 3);
    EXPECT_EQ(pad->sideStripWidth(), 30);
    // Icons stack from 76 points below the strip's top, 30 high and 3 apart.
    auto* a = iconAt(0);
    auto* b = iconAt(1);
    // Allocations count from the window that the widgets share, so the sidebar's own y is
    // subtracted to leave the offset inside the column.
    const auto top = controller->sidebar()->get_allocation();
    EXPECT_EQ(a->get_allocation().get_y() - top.get_y(), 76);
    EXPECT_EQ(a->get_allocated_height(), 30);
    EXPECT_EQ(b->get_allocation().get_y() - a->get_allocation().get_y(), 33);
}

TEST_F(SidebarGuiTest, AClickOnAnotherWorkspaceSwitchesAndOnTheFocusedOneOpensItsPanel) {
    const Point b = centreOf(*iconAt(1));
    input.moveTo(int(b.x), int(b.y));
    runFor(0.1);
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return !actions.shown.empty(); }, 3));
    EXPECT_EQ(actions.shown, (std::vector<std::string>{"B"}));
    EXPECT_EQ(actions.panels, 0);

    // A is still focused here although B was just clicked: the recorded showWorkspace() only notes
    // the ID and switches nothing.
    const Point a = centreOf(*iconAt(0));
    input.moveTo(int(a.x), int(a.y));
    runFor(0.1);
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return actions.panels == 1; }, 3));
    EXPECT_TRUE(controller->sidebarMenuShown);
    EXPECT_TRUE(iconAt(0)->isMenuShown());
    // Still the one switch from the first click, so opening the panel did not switch as well.
    EXPECT_EQ(actions.shown.size(), 1u);
}

TEST_F(SidebarGuiTest, ADragReordersTheIconsAndStoresTheNewOrder) {
    const Point a = centreOf(*iconAt(0));
    const Point c = centreOf(*iconAt(2));
    input.moveTo(int(a.x), int(a.y));
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    // Small steps with the main loop running in between arrive as a series of motions, as from a
    // hand, where one jump could skip the places between. Centres lie 33 apart, so C is 66 below
    // A; the loop goes 4, 8 and so on to 76, ending 10 past C's centre and so in the last place.
    for (int y = int(a.y) + 4; y <= int(c.y) + 12; y += 4) {
        input.moveTo(int(a.x), y);
        runFor(0.02);
    }
    // The last motion has to be handled before the release, since the drop takes the place that
    // the drag has reached by then.
    runFor(0.2);
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return shownOrder() == std::vector<std::string>{"B", "C", "A"}; }, 3));
    runFor(0.2);
    const auto stored = defaults.data("workspaceInfos");
    ASSERT_TRUE(stored);
    // The quotes are part of the search, so a letter inside some other word of the JSON does not
    // match. Comparing positions in the text checks the stored order without relying on the
    // decoder.
    const auto posA = stored->find("\"A\""), posB = stored->find("\"B\""), posC = stored->find("\"C\"");
    EXPECT_LT(posB, posC);
    EXPECT_LT(posC, posA);
    // The store in memory has to agree with the text that was written.
    EXPECT_EQ(*store->workspaceInfos().workspaceGroups[0].workspaceID, "B");
    // The drag was no click, and every icon is visible again.
    EXPECT_TRUE(actions.shown.empty());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(iconAt(i)->get_opacity(), 1.0);
}

TEST_F(SidebarGuiTest, ABadgeAppearsOnItsIcon) {
    auto* b = iconAt(1);
    // This is 1,099,511,627,776, whose low 32 bits are all zero. A count cut down to 32 bits
    // anywhere on the way would become 0.
    store->setBadge("B", std::int64_t(1) << 40);
    controller->refreshIcons();
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(b->gobj())));
    EXPECT_EQ(b->drawModel().badge, sidebar::BadgeColor::orange);
    // Badge centre: (24, 7.5) up from the icon's bottom-left corner.
    const Point p = rootOf(*b, 24, b->get_allocated_height() - 7.5);
    const auto px = screenPixel(int(p.x), int(p.y));
    // The drawn colour is #FAB63B. The margin of 12 on each channel leaves room for smoothing and
    // rounding.
    EXPECT_NEAR(px.r, 0xfa, 12);
    EXPECT_NEAR(px.g, 0xb6, 12);
    EXPECT_NEAR(px.b, 0x3b, 12);

    // The stored badge is still there when the notification arrives, so the change from orange to
    // red shows that a notification takes precedence over a plain count.
    NotificationInfo note;
    note.workspaceID = "B";
    note.id = 1;
    notes.add(note);
    controller->refreshIcons();
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(b->gobj())));
    const auto red = screenPixel(int(p.x), int(p.y));
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
}

TEST_F(SidebarGuiTest, AttachMovesTheSidebarAndTheAttachedWindowsHeightScalesIt) {
    Pad second(noDrag);
    second.placeBackground(0, 0, kPadW, kPadH);
    // The first pad covers x from 100 to 400 and this one starts at 500, so neither window hides
    // the other.
    second.move(kPadX + 400, kPadY);
    second.resize(kPadW, kPadH);
    second.show();
    ASSERT_TRUE(runUntil([&] { return second.get_mapped(); }));
    // Registered before attach(), so that window("pad2") already finds the pad if the controller
    // asks for it.
    actions.pads["pad2"] = &second;
    controller->attach("pad2", second);
    runFor(0.3);
    EXPECT_EQ(controller->sidebar()->get_parent(), &second.sideView());
    EXPECT_EQ(controller->currPadID(), "pad2");
    EXPECT_EQ(shownOrder(), (std::vector<std::string>{"A", "B", "C"}));

    // 3 icons need 215 points: half of that halves the column. The first strip keeps its width.
    second.placeBackground(0, 0, kPadW, 107);
    second.resize(kPadW, 107);
    // The expected ratio is 107 / 215, about 0.498, so 0.51 is passed only once the new height has
    // taken effect. The outcome is kept, and the actual window size goes into the message if the
    // wait fails.
    const bool shrunk = runUntil([&] { return controller->scaleRatio() < 0.51; }, 3);
    int w = 0, h = 0;
    second.get_size(w, h);
    ASSERT_TRUE(shrunk) << "window " << w << "x" << h << " ratio " << controller->scaleRatio();
    EXPECT_NEAR(controller->scaleRatio(), 107.0 / 215, 1e-3);
    EXPECT_NEAR(second.sideStripWidth(), 30 * 107.0 / 215, 1e-3);
    EXPECT_EQ(pad->sideStripWidth(), 30);
    runFor(0.3);
    // 30 times 0.498 is about 14.9, which comes out as 15 whole pixels.
    EXPECT_EQ(iconAt(0)->get_allocated_height(), 15);

    // Resizing the pad that no longer holds the sidebar changes nothing.
    pad->placeBackground(0, 0, kPadW, 300);
    // A height of 300 would by itself give a scale of 1, so a sidebar that still followed the
    // first pad would be noticed.
    pad->resize(kPadW, 300);
    runFor(0.5);
    EXPECT_NEAR(controller->scaleRatio(), 107.0 / 215, 1e-3);
    // Moving back also takes the sidebar out of `second`, which is destroyed at the end of this
    // body, before TearDown() resets the controller.
    controller->attach("pad1", *pad);
    runFor(0.3);
    EXPECT_EQ(controller->sidebar()->get_parent(), &pad->sideView());
    // The scale stops at 1: 300 points for a need of 215 do not enlarge the icons.
    EXPECT_EQ(controller->scaleRatio(), 1.0);
}

TEST_F(SidebarGuiTest, AWindowClippedWhileItsPadSlidesKeepsTheScaleOfTheWholeFrame) {
    // Sliding in from a corner shows the bottom 40 points of the 400-point pad first.
    pad->placeBackground(0, 40 - kPadH, kPadW, kPadH);
    // The frame starts at y = -360 and keeps its 400 points, while the window shows only 40.
    // Scaling by the window would give 40 / 215, about 0.19; scaling by the frame leaves 1.
    pad->resize(kPadW, 40);
    runFor(0.5);
    EXPECT_EQ(controller->scaleRatio(), 1.0);
    EXPECT_EQ(pad->sideStripWidth(), 30);
    // A refresh is a second way to a new scale, so it is checked apart from the resize.
    controller->refreshIcons();
    EXPECT_EQ(controller->scaleRatio(), 1.0);
}

TEST_F(SidebarGuiTest, ClosingThePadThatHoldsTheSidebarKeepsItForTheNextAttach) {
    // Both pointers are taken before the pad goes, so the comparisons at the end show that the
    // very same widgets came back and not rebuilt ones.
    auto* view = controller->sidebar();
    auto* icon = iconAt(1);
    pad.reset();
    actions.pads.clear();
    runFor(0.2);
    // The view outlives the pad's widgets and is left without a parent, so the next pad can take
    // it in.
    EXPECT_EQ(view->get_parent(), nullptr);
    Pad next(noDrag);
    next.placeBackground(0, 0, kPadW, kPadH);
    next.resize(kPadW, kPadH);
    next.show();
    actions.pads["pad1"] = &next;
    controller->attach("pad1", next);
    ASSERT_TRUE(runUntil([&] { return icon->get_mapped() && icon->get_allocated_height() == 30; }, 3));
    EXPECT_EQ(controller->sidebar(), view);
    EXPECT_EQ(iconAt(1), icon);
    controller.reset(); // before `next` goes
}

// The bounds lie around #FF662E, which is 255, 102, 46. They are wide enough for smoothed edges
// and narrow enough to leave out greys, black and white.
bool pinOrange(const Rgb& p) { return p.r > 200 && p.g > 70 && p.g < 140 && p.b < 90; }

TEST_F(SidebarGuiTest, TheSwitchShowsAutoSlideOutAndEachClickFlipsAndStoresIt) {
    auto* pin = controller->sidebar()->autoHideSwitch();
    ASSERT_TRUE(prefs->globalPrefs().autoSlideOut);
    // The switch shows the opposite of the preference: it is on while the pad stays put, that is,
    // while autoSlideOut is false.
    EXPECT_FALSE(pin->isOn());
    EXPECT_EQ(pin->get_tooltip_text(), "Auto Slide Out On");
    EXPECT_EQ(pixelsOf(*pin, pinOrange), 0);

    clickOn(*pin, 1);
    ASSERT_TRUE(runUntil([&] { return !prefs->globalPrefs().autoSlideOut; }, 3));
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(pin->gobj())));
    EXPECT_TRUE(pin->isOn());
    EXPECT_EQ(pin->get_tooltip_text(), "Auto Slide Out Off");
    EXPECT_GT(pixelsOf(*pin, pinOrange), 3) << "the pin is drawn in #FF662E while on";
    const auto stored = defaults.data("globalPrefs");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"autoSlideOut\":false"), std::string::npos) << *stored;

    clickOn(*pin, 1);
    ASSERT_TRUE(runUntil([&] { return prefs->globalPrefs().autoSlideOut; }, 3));
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(pin->gobj())));
    EXPECT_FALSE(pin->isOn());
    EXPECT_EQ(pin->get_tooltip_text(), "Auto Slide Out On");
    EXPECT_EQ(pixelsOf(*pin, pinOrange), 0);
    EXPECT_TRUE(actions.calls.empty()) << "the switch slides nothing out and opens no menu";
}

TEST_F(SidebarGuiTest, AChangeOfThePreferenceElsewhereShowsOnTheNextRefresh) {
    // Set directly on the store, past the controller, so the refresh that follows is what has to
    // read it.
    prefs->setAutoSlideOut(false);
    controller->refreshIcons();
    EXPECT_TRUE(controller->sidebar()->autoHideSwitch()->isOn());
    EXPECT_EQ(controller->sidebar()->autoHideSwitch()->get_tooltip_text(), "Auto Slide Out Off");
}

// The gear's centre-right tooth: dark as drawn, light once inverted.
double gearToothLevel(const FlatButton& button) {
    const auto& image = button.image();
    // A result of -1 means no reading, for a missing image or a fully transparent pixel; real
    // levels run from 0 to 1.
    if (!image || !image->hasPixels()) return -1;
    auto surface = image->surface();
    // Cairo has to finish pending drawing before the bytes are read directly.
    surface->flush();
    const int w = surface->get_width(), h = surface->get_height();
    // Rows are stepped by the stride, which may be longer than four bytes times the width.
    const unsigned char* row = surface->get_data() + (h / 2) * surface->get_stride();
    // Premultiplied BGRA: green over alpha.
    const unsigned char* px = row + (w * 13 / 16) * 4;
    // Dividing by alpha undoes the premultiplication, so a half-transparent white pixel, 128 over
    // 128, still counts as 1. For an image 64 wide the pixel read is number 52.
    return px[3] ? double(px[1]) / px[3] : -1;
}

TEST_F(SidebarGuiTest, AThemeRefreshRecoloursThePinAndInvertsTheGear) {
    auto* sidebar = controller->sidebar();
    for (bool dark : {true, false}) {
        // The setting belongs to the whole process, not to this window. The main loop runs before
        // refreshDarkTheme() so that GTK has taken up the change when the theme is read.
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark;
        runFor(0.2);
        refreshDarkTheme();
        ASSERT_EQ(isDarkTheme(), dark);
        controller->refreshIcons();
        EXPECT_EQ(sidebar->autoHideSwitch()->colors().iconColor, dark ? Rgba::white() : Rgba::black());
        const double level = gearToothLevel(*sidebar->settingsButton());
        if (dark)
            EXPECT_GT(level, 0.7);
        else
            EXPECT_LT(level, 0.3);
    }
}

struct ButtonCase {
    const char* name;
    const char* button; // "hide", "switch" or "settings"
    // Numbered as X does: 1 is the left button and 3 the right one.
    int mouseButton;
    bool panelShown;
    // The complete list in order; a call too many fails the case just as a missing one does.
    std::vector<std::string> calls;
};

class SidebarButtonGuiTest : public SidebarGuiTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(SidebarButtonGuiTest, PutsAnOpenPanelAwayThenActs) {
    const ButtonCase& c = GetParam();
    auto* sidebar = controller->sidebar();
    const std::string which = c.button;
    // The casts give all three branches one type, which the conditional expression needs.
    FlatButton* button = which == "hide"     ? static_cast<FlatButton*>(sidebar->hideButton())
                         : which == "switch" ? static_cast<FlatButton*>(sidebar->autoHideSwitch())
                                             : static_cast<FlatButton*>(sidebar->settingsButton());
    actions.panelShown = c.panelShown;
    const bool autoSlideOut = prefs->globalPrefs().autoSlideOut;
    clickOn(*button, c.mouseButton);
    ASSERT_TRUE(runUntil([&] { return actions.calls.size() >= c.calls.size(); }, 3));
    // The wait above ends as soon as enough calls have come. This extra time lets a surplus call
    // arrive, so that the exact comparison can catch it.
    runFor(0.2);
    EXPECT_EQ(actions.calls, c.calls);
    // A left click on the switch is the one case that changes the preference; a right click there
    // opens the menu and must leave it alone.
    const bool toggled = which == "switch" && c.mouseButton == 1;
    EXPECT_EQ(prefs->globalPrefs().autoSlideOut, toggled ? !autoSlideOut : autoSlideOut);
    // Set only in the cases that opened the menu. Running it plays the menu's closing, after which
    // the controller has to drop its mark.
    if (actions.menuClosed) {
        actions.menuClosed();
        EXPECT_FALSE(controller->sidebarMenuShown);
    }
}

// The cases hold one rule: a click that opens the menu first closes an open panel at once, while a
// left click on hide or switch lets it fade. The names become part of the test names, so they have
// to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SidebarButtonGuiTest,
    testing::Values(
        ButtonCase{"HideLeftFadesThePanelAndSlidesOut", "hide", 1, true, {"panel fades", "slide out"}},
        ButtonCase{"HideLeftWithoutPanelSlidesOut", "hide", 1, false, {"slide out"}},
        ButtonCase{
            "HideRightClosesThePanelAtOnceAndOpensTheMenu", "hide", 3, true, {"panel goes", "menu while marked"}},
        ButtonCase{"SwitchLeftFadesThePanelAndFlips", "switch", 1, true, {"panel fades"}},
        ButtonCase{"SwitchRightOpensTheMenu", "switch", 3, false, {"menu while marked"}},
        ButtonCase{"SettingsLeftClosesThePanelAtOnceAndOpensTheMenu",
                   "settings",
                   1,
                   true,
                   {"panel goes", "menu while marked"}},
        ButtonCase{"SettingsRightOpensTheMenu", "settings", 3, false, {"menu while marked"}}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(SidebarGuiTest, ScreenshotsInLightAndDarkThemes) {
    // Makes isMainPadShown() true for B alone, which gives its icon the bar that is measured
    // below.
    actions.activeWorkspace = "B";
    store->setBadge("C", 3);
    for (bool dark : {false, true}) {
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark;
        runFor(0.2);
        refreshDarkTheme();
        EXPECT_EQ(isDarkTheme(), dark);
        controller->refreshIcons();
        ASSERT_TRUE(waitForDrawing(GTK_WIDGET(pad->gobj())));
        const std::string path = artifactPath(dark ? "sidebar-dark.png" : "sidebar-light.png");
        // Saved before the colour is checked, so a failed check still leaves a picture to look at.
        ASSERT_TRUE(saveScreenshot(path));
        // The active workspace's bar: light grey in the dark theme, dark grey in the light one.
        const Point bar = rootOf(*iconAt(1), 1, 15);
        const auto px = screenPixel(int(bar.x), int(bar.y));
        if (dark)
            EXPECT_GT(px.r, 120);
        else
            EXPECT_LT(px.r, 140);
    }
}

} // namespace
