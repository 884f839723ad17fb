// The panels with controls, built as the program builds them and shown under Xvfb and openbox in the light and
// the dark look on a normal and a doubled screen, then looked at: every button, label and image leaves ink inside
// its own rectangle, a rounded panel draws nothing outside its rounded corners, each switch of the settings panel
// draws differently on and off and legibly while on, and a favourite that is refused keeps its panel open with
// the reason. Each look is written under the build folder ("screenshots").
#include "controls/ThemeHelper.hpp"
#include "controls/buttons/LayeredButton.hpp"
#include "pads/MainPadActions.hpp"
#include "pads/PadWorkspaces.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/FavouriteActions.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "ui/panels/AboutPanel.hpp"
#include "ui/panels/AddRecipeWindowController.hpp"
#include "ui/panels/InfoTextWindow.hpp"
#include "ui/panels/InfoTextWindowController.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "ui/panels/PopupConfirmWindowController.hpp"
#include "ui/panels/ShortcutRecorder.hpp"
#include "ui/panels/ShortcutWindow.hpp"
#include "ui/panels/ShortcutWindowController.hpp"
#include "ui/panels/UserAgentWindow.hpp"
#include "ui/panels/UserAgentWindowController.hpp"
#include "ui/settings/ConfigMenuController.hpp"
#include "ui/settings/ConfigMenuSeams.hpp"
#include "ui/settings/ConfigMenuWindow.hpp"
#include "unit/recipes/IconTestSupport.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/textview.h>

#include <memory>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Builds one real panel per test over collaborators that do nothing, then measures what the screen
// shows of it. The fixture first sets the scale and theme, paints the desktop one flat colour and
// fills the stores, all before a panel exists. A test shows its panel through its controller, or
// through its own class where it has none, and hands the window to the shared check. That check
// waits for a still picture, lists the visible controls and measures each one's rectangle in
// device pixels. The desktop colour is shared: it is painted behind the panel and expected again
// outside the rounded corners.
const Rgb kDesktop{200, 40, 160};

// One object stands in for all six interfaces the settings panel reaches, so a click in the panel
// has no effect outside it and its own drawing. The host is declared before the window in the test
// and so is destroyed after it.
class QuietHost final : public WorkspaceSlides,
                        public MainPadActions,
                        public PadWorkspaces,
                        public ShortcutWindowOpener,
                        public UserAgentWindowOpener,
                        public OutsideClickPause {
  public:
    ConfigMenuSeams seams() { return {*this, *this, *this, *this, *this, *this}; }
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override {}
    void slideOut() override {}
    bool isMainPadShown(const std::string&) override { return true; }
    void closePad(const std::string&, bool) override {}
    void closeWorkspace(const std::string&) override {}
    void turnIntoMainPad(const std::string&) override {}
    bool setWorkspaceOffloaded(const std::string&) override { return false; }
    void runMainPadAction(const std::string&, PadAction) override {}
    void refreshMainPad(const std::string&) override {}
    void show(const std::string&) override {}
    void show(const std::string&, const std::string&) override {}
    void pause(double) override {}
    void resume(double) override {}
    void restart() override {}
};

// The store answers as the favourites pass it on: refused or taken.
class StoreFavourites final : public FavouriteActions {
  public:
    explicit StoreFavourites(IndexPageStore& store) : store_(store) {}
    bool updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon) override {
        // Only an outright refusal becomes false; any other answer of the store counts as taken.
        return store_.updateFavRecipe(domainID, title, url, icon) != IndexPageStore::FavUpdate::refused;
    }
    void removeFavoriteRecipe(const std::string&) override {}

  private:
    IndexPageStore& store_;
};

// Refuses while `refuse` holds, as the store does a text over its bound.
class RefusingFavourites final : public FavouriteActions {
  public:
    bool refuse = true;
    int calls = 0;
    bool updateFavoriteRecipe(const std::string&, const std::string&, const std::string&, const std::string&) override {
        // Counted before the answer is given, so a refused call counts too; the test relies on
        // this to show that one click asks exactly once.
        ++calls;
        return !refuse;
    }
    void removeFavoriteRecipe(const std::string&) override {}
};

// Reports no conflict for any combination, so the shortcut window is drawn in its plain state and
// nothing is registered with the desktop.
class NoHotKeys final : public ShortcutHotKeys {
  public:
    void registerAllHotKeys() override {}
    void unregisterAllHotKeys() override {}
    HotKeyConflict hotKeyConflict(const std::string&, HotKeyCombination) const override { return HotKeyConflict::none; }
};

class NoAnswers final : public PermissionAnswers {
  public:
    void answerLocationPermission(bool, const std::string&, const std::string&, Reply) override {}
    void answerMediaPermission(bool, const std::string&, const std::string&, Reply) override {}
};

// Picks the most telling name a failure message can have: the title in quotes, else the tooltip,
// else a general phrase for a button that has neither.
std::string nameOf(const LayeredButton& button) {
    if (!button.title().empty()) return "\"" + button.title() + "\"";
    const std::string tip = const_cast<LayeredButton&>(button).get_tooltip_text();
    return tip.empty() ? "an image button" : "the button \"" + tip + "\"";
}

// A shown control that has something to draw: a button with a title or an image, a label with text, an image,
// a text view with text. Its name says which, for a failure.
struct Control {
    // Borrowed from the window's widget tree, so a list of controls is good only while that window
    // and its children stand.
    Gtk::Widget* widget;
    std::string name;
};

// Walks the widget tree depth first and appends to the list. A widget of a known kind ends the
// descent whether or not it was listed, so its inner parts are not counted again. The kinds must
// be tested before the general container case: a text view is itself a GTK container and would
// otherwise be searched for children instead of listed.
void collectControls(Gtk::Widget& widget, std::vector<Control>& controls) {
    // A widget that is hidden or not mapped is skipped together with its children, since it can
    // leave no ink. For the same reason the walk finds nothing before the window is mapped.
    if (!widget.get_is_drawable()) return;
    if (auto* button = dynamic_cast<LayeredButton*>(&widget)) {
        if (!button->title().empty() || button->image()) controls.push_back({button, nameOf(*button)});
        return;
    }
    if (auto* recorder = dynamic_cast<ShortcutRecorder*>(&widget)) {
        controls.push_back({recorder, "the shortcut recorder"});
        return;
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
        // An empty label is left out, because demanding ink from it would fail a correct panel.
        if (!label->get_text().empty()) controls.push_back({label, "the label \"" + label->get_text() + "\""});
        return;
    }
    if (auto* image = dynamic_cast<Gtk::Image*>(&widget)) {
        if (image->get_storage_type() != Gtk::IMAGE_EMPTY) controls.push_back({image, "an image"});
        return;
    }
    if (auto* text = dynamic_cast<Gtk::TextView*>(&widget)) {
        if (text->get_buffer()->size() > 0) controls.push_back({text, "the text"});
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            collectControls(*child, controls);
}

class PanelLooks : public testing::TestWithParam<Look> {
  protected:
    StoreTestBed bed;
    // These references point into the test bed, so it must stay declared above them.
    DataStore& store = bed.store;
    GlobalPrefsStore& prefs = bed.prefs;
    IndexPageStore& indexPage = bed.indexPage;
    // The icon store is given a pointer to this fetcher. Members are destroyed in reverse order,
    // so declaring the fetcher first lets it outlive the store.
    NoIconFetcher fetcher;
    std::unique_ptr<IconStore> icons;
    XTestDriver input;

    int scale() const { return GetParam().scale; }

    // Scale and theme belong to the whole process and outlast a test, so each case sets both again
    // rather than relying on the one before.
    void SetUp() override {
        // As GDK_SCALE does for the program.
        gdk_x11_display_set_window_scale(gdk_display_get_default(), GetParam().scale);
        auto settings = Gtk::Settings::get_default();
        settings->property_gtk_theme_name() = "Adwaita";
        settings->property_gtk_application_prefer_dark_theme() = GetParam().dark;
        refreshDarkTheme();
        // A fatal failure here keeps GoogleTest from running the test body, so no picture is saved
        // under the name of a look that was not in force.
        ASSERT_EQ(isDarkTheme(), GetParam().dark);
        paintDesktop(kDesktop);
        tav::loadStoredState(store, prefs, indexPage);
        // The tests refer to this pad by its values: panels are shown for workspace "W", the
        // permission prompt asks for pad "main", and the favourites use its domain.
        PadInfo pad;
        pad.padID = "main";
        pad.workspaceID = "W";
        pad.domainID = "mail.example";
        pad.isMainPad = true;
        store.addPad(pad);
        icons = std::make_unique<IconStore>(resources::path("images"), IconStore::Sources{}, &fetcher);
    }

    // The widget's rectangle on the screen in device pixels.
    PixelBox boxOf(Gtk::Widget& widget) {
        Gtk::Widget* top = widget.get_toplevel();
        int x = 0, y = 0, ox = 0, oy = 0;
        widget.translate_coordinates(*top, 0, 0, x, y);
        // Needs a realized window, as there is no GDK window to ask before that. The origin is
        // read afresh on each call because the window manager may still move the window.
        top->get_window()->get_origin(ox, oy);
        // GTK counts in points and the screen grab in device pixels. At scale 2, a widget of 80 by
        // 30 at (10, 20) in a window at (200, 150) gives the box (420, 340) of 160 by 60.
        return {(ox + x) * scale(), (oy + y) * scale(), widget.get_allocated_width() * scale(),
                widget.get_allocated_height() * scale()};
    }

    // Waits until the window is mapped and drawn, and two drawings in a row look the same: a fade or a glide
    // is over.
    DrawnLook settled(Gtk::Window& window) {
        // The checks here are the non-fatal kind, since GoogleTest's fatal ones can't be used in a
        // function that returns a value.
        EXPECT_TRUE(runUntil([&] { return window.get_mapped(); }, 10));
        // Starts empty, so the first turn can never count as a match and at least two drawings are
        // compared.
        DrawnLook last;
        // Bounded, so a window that never stops changing can't hang the test; after 40 turns the
        // latest picture is returned and the caller's own checks decide.
        for (int i = 0; i < 40; ++i) {
            EXPECT_TRUE(waitForDrawing(GTK_WIDGET(window.gobj())));
            DrawnLook now = DrawnLook::grab(boxOf(window));
            const bool same = !last.empty() && !now.empty() && now.differing(last, now.box(), 0) == 0;
            last = std::move(now);
            if (same) break;
        }
        return last;
    }

    // The look's name at the end keeps the pictures of one look from overwriting those of another.
    std::string shotName(const std::string& what) const { return what + "-" + GetParam().name; }

    // Every control of the window leaves ink in its own rectangle: its title, text or image is drawn. A rounded
    // panel (`radius` in points) draws nothing outside its rounded corners.
    void expectEveryControlDrawn(Gtk::Window& window, const std::string& what, double radius = 0) {
        const DrawnLook look = settled(window);
        const std::string path = look.save(shotName(what));
        std::vector<Control> controls;
        // Must come after the wait above, because only drawable widgets are collected.
        collectControls(window, controls);
        // With an empty list the loop below would pass without checking anything. Being fatal in a
        // helper, this leaves only the helper; the calling test goes on.
        ASSERT_FALSE(controls.empty());
        // The least amount of ink grows with the area of a point: 6 pixels at scale 1, 24 at scale
        // 2.
        for (const Control& control : controls)
            EXPECT_GE(look.ink(boxOf(*control.widget)), 6 * scale() * scale())
                << what << ": " << control.name << " draws nothing; see " << path;
        // A radius of 0 means a window with no rounded shape of its own, and the corner check is
        // left out. Otherwise the radius is turned into device pixels, so 10 points become 20 at
        // scale 2.
        if (radius > 0) {
            EXPECT_EQ(look.outsideRoundedCorners(boxOf(window), int(radius * scale()), kDesktop), 0)
                << what << " draws outside its rounded shape; see " << path;
        }
    }

    void clickOn(Gtk::Widget& widget) {
        const PixelBox box = boxOf(widget);
        input.moveTo(box.x + box.width / 2, box.y + box.height / 2);
        // Lets the main loop take in the pointer's arrival before the button goes down.
        runFor(0.1);
        input.click();
    }
};

TEST_P(PanelLooks, TheSettingsPanelDrawsEveryControlAndEachSwitchOnAndOff) {
    QuietHost host;
    auto owned = std::make_unique<ConfigMenuWindow>(ConfigMenuView::Parts{
        store, host.seams(), *icons, [](const std::string&) { return std::string("Mail\nme@mail.example"); }});
    // Taken before the move below, which leaves `owned` null; the controller then holds the
    // window, so the reference is good while the controller lives.
    ConfigMenuWindow& window = *owned;
    ConfigMenuController panel(std::move(owned));
    panel.show("W", {}, ScreenSpace::shared().fromGdk(Point{200, 150}));
    expectEveryControlDrawn(window, "settings-panel", ConfigMenuWindow::cornerRadius);

    ConfigMenuView& view = window.menuView();
    for (FlatButton* toggle :
         {&view.playSoundSwitch, &view.liveNotificationSwitch, &view.mobileModeSwitch, &view.autoRefreshSwitch}) {
        // The starting state is read, not assumed, so a switch that starts on is tested by turning
        // it off.
        const bool before = toggle->isOn();
        const DrawnLook first = settled(window);
        clickOn(*toggle);
        ASSERT_TRUE(runUntil([&] { return toggle->isOn() != before; }, 5)) << nameOf(*toggle);
        // The state can change before the new look is on the screen, so the picture is taken only
        // once the drawing is still again.
        const DrawnLook second = settled(window);
        second.save(shotName("settings-panel-" + toggle->title() + (before ? "-off" : "-on")));
        EXPECT_GE(second.differing(first, boxOf(*toggle)), 20 * scale() * scale())
            << "the switch " << nameOf(*toggle) << " looks the same on and off";
        // The glyph and title of a switch that is on stand out from its accent wash.
        const DrawnLook& on = before ? first : second;
        EXPECT_GE(on.inkContrast(boxOf(*toggle), 20 * scale() * scale()), 3.0)
            << "the switch " << nameOf(*toggle) << " is hard to read while on";
    }
    EXPECT_TRUE(panel.menuShown()) << "the switches leave the panel open";
}

TEST_P(PanelLooks, TheFavouritePanelDrawsItsSaveButton) {
    indexPage.addFavRecipe("mail.example", "https://mail.example/");
    StoreFavourites actions(indexPage);
    AddRecipeWindowController panel(indexPage, prefs, actions);
    panel.show("mail.example");
    expectEveryControlDrawn(panel.window(), "favourite-panel", AddRecipeWindow::kCornerRadius);
}

TEST_P(PanelLooks, AFavouriteTheStoreRefusesKeepsThePanelOpenAndSaysWhy) {
    indexPage.addFavRecipe("mail.example", "https://mail.example/");
    // A field holds at most 65535 bytes, under the store's bound, so the refusal comes from the controller.
    RefusingFavourites actions;
    AddRecipeWindowController panel(indexPage, prefs, actions);
    panel.show("mail.example");
    AddRecipeView& view = panel.view();
    settled(panel.window());
    clickOn(view.addRecipeButton);
    // Waits for the reason to be mapped, which also proves that the click has gone through the
    // refusing answer before the calls are counted.
    ASSERT_TRUE(runUntil([&] { return view.refusal.get_mapped(); }, 5)) << "the panel says why it kept the entry";
    const DrawnLook after = settled(panel.window());
    after.save(shotName("favourite-panel-refused"));
    EXPECT_EQ(actions.calls, 1);
    EXPECT_TRUE(panel.windowShown());
    EXPECT_FALSE(panel.fading()) << "a refused entry does not close the panel";
    EXPECT_GE(after.ink(boxOf(view.refusal)), 20 * scale() * scale()) << "the reason is drawn";

    // The same panel and button are used again with only the answer changed, which shows that a
    // refusal leaves the panel able to save.
    actions.refuse = false;
    clickOn(view.addRecipeButton);
    // Either sign will do: a short fade may already be over when the condition is next looked at.
    EXPECT_TRUE(runUntil([&] { return panel.fading() || !panel.windowShown(); }, 5))
        << "an accepted entry closes the panel";
}

TEST_P(PanelLooks, TheUserAgentWindowDrawsUpdateAndCancel) {
    auto owned = std::make_unique<UserAgentWindow>();
    UserAgentWindow& window = *owned;
    UserAgentWindowController controller(
        std::move(owned),
        [] {
            return ScreenSpace::shared().fromGdk(Rect{200, 100, 400, 500});
        },
        [](const std::string&, const std::string&) {});
    controller.show("W", "Chrome");
    expectEveryControlDrawn(window, "user-agent-window", UserAgentWindow::cornerRadius);
}

TEST_P(PanelLooks, TheShortcutWindowDrawsItsButtons) {
    NoHotKeys hotKeys;
    auto owned = std::make_unique<ShortcutWindow>();
    ShortcutWindow& window = *owned;
    ShortcutWindowController controller(store, prefs, hotKeys, std::move(owned));
    controller.show("W");
    expectEveryControlDrawn(window, "shortcut-window", ShortcutWindow::cornerRadius);
}

TEST_P(PanelLooks, ThePermissionPromptDrawsAllowAndBlock) {
    NoAnswers answers;
    // The controller makes the window itself through the factory below, so the factory notes the
    // raw pointer here before giving up ownership.
    PopupConfirmWindow* prompt = nullptr;
    PopupConfirmWindowController controller(
        answers,
        [](const std::string&) {
            return std::optional<PopupConfirmWindowController::PadPlace>(
                PopupConfirmWindowController::PadPlace{"W", ScreenSpace::shared().fromGdk(Rect{200, 100, 400, 500})});
        },
        [&]() -> std::unique_ptr<PromptWindow> {
            auto made =
                std::make_unique<PopupConfirmWindow>(*icons, [](const std::string&) { return std::string("Mail"); });
            prompt = made.get();
            return made;
        });
    controller.askLocationPermission("main", "https://mail.example", "Use your location", [](bool) {});
    // The factory has to have run within the call above; without it there is no window to look at.
    ASSERT_NE(prompt, nullptr);
    expectEveryControlDrawn(prompt->window, "permission-prompt", PopupConfirmWindow::kCornerRadius);
}

TEST_P(PanelLooks, TheInfoTextWindowDrawsItsText) {
    InfoTextWindowController info(std::make_unique<InfoTextWindow>(resources::directory()));
    info.show("Shortcuts", 350, 250);
    ASSERT_TRUE(info.windowShown());
    // The controller hands out a more general type. The cast to a reference throws if the window
    // is of another class, which GoogleTest reports as a failure.
    expectEveryControlDrawn(dynamic_cast<InfoTextWindow&>(info.window()), "info-text-window",
                            InfoTextWindow::cornerRadius);
}

TEST_P(PanelLooks, TheAboutPanelDrawsItsNameVersionAndPicture) {
    AboutPanel about(bed.scheduler);
    about.show();
    ASSERT_NE(about.dialog(), nullptr);
    // Passes no radius, so only the controls are checked and not the corners.
    expectEveryControlDrawn(*about.dialog(), "about-panel");
}

// Runs each parameterized test above once for every look in the list, so a new panel test needs no
// registration of its own.
INSTANTIATE_TEST_SUITE_P(Looks, PanelLooks, everyLook(), lookCaseName);

} // namespace
