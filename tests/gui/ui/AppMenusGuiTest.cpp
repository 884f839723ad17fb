// The menus as people meet them: real GTK menus on Xvfb, driven by XTest. The pop-up opens at the pointer and
// runs its closed steps before the chosen action; the opacity slider and the trigger-placement buttons take
// the pointer inside an open menu; the rows act on a real store, and About shows the real about panel.
#include "unit/state/FakeRecipes.hpp"

#include "controls/MenuPopup.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/DesktopStatusItem.hpp"
#include "platform/LaunchAtLoginController.hpp"
#include "platform/Relauncher.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/Drawing.hpp"
#include "support/FakeScheduler.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/MenuFakes.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "support/XTestDriver.hpp"
#include "ui/menus/MainMenu.hpp"
#include "ui/menus/SliderMenuItem.hpp"
#include "ui/menus/TriggerPlacementMenuView.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/accellabel.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/main.h>
#include <gtkmm/menuitem.h>

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkkeysyms.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Root coordinates of a point inside a widget, as fractions of its size.
void rootPoint(Gtk::Widget& widget, double fx, double fy, int& x, int& y) {
    // The allocation is measured from the window the widget draws in, so that window's root origin
    // is added to it. With an origin of (300, 200), an allocation at (10, 20) of 100 x 30 and both
    // fractions 0.5, the result is (360, 235). The widget must be realized, since its window is
    // used unchecked. Fractions are cut to whole pixels.
    int ox = 0, oy = 0;
    widget.get_window()->get_origin(ox, oy);
    Gtk::Allocation a = widget.get_allocation();
    x = ox + a.get_x() + static_cast<int>(a.get_width() * fx);
    y = oy + a.get_y() + static_cast<int>(a.get_height() * fy);
}

// Moves, lets the main loop run for a moment, then clicks: the menu has to take in the motion and
// select the row under the pointer before the button goes down.
void clickAt(XTestDriver& input, Gtk::Widget& widget, double fx = 0.5, double fy = 0.5) {
    int x = 0, y = 0;
    rootPoint(widget, fx, fy, x, y);
    input.moveTo(x, y);
    runFor(0.1);
    input.click(1);
}

// Looks only at the menu's own rows, not inside submenus, and returns the first exact match or
// null. A row in "Preferences..." has to be looked up in the submenu that openPreferences returns.
Gtk::MenuItem* itemTitled(Gtk::Menu& menu, const std::string& title) {
    for (Gtk::Widget* child : menu.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (item && item->get_label() == title) return item;
    }
    return nullptr;
}

// Menus built from a model over real stores that write to in-memory defaults. The pop-up's closed
// callback, the owners and the spawner share one log, so a test can check the order in which they
// ran and not just that they ran.
class MenusGui : public testing::Test {
  protected:
    void SetUp() override {
        // The stored state is loaded before the listener below is connected, so loading cannot
        // announce a trigger place into the log.
        tav::loadStoredState(store, prefs, indexPage);
        // The chosen place is stored and announced before the menu closes.
        prefs.signalGlobalPrefChanged().connect([this](GlobalPrefsStore::GlobalPref pref) {
            if (pref == GlobalPrefsStore::GlobalPref::padTriggerPlace) log.push_back("padTriggerPlace announced");
        });
        // Every menu here opens at the pointer, so each test starts from this known place; the
        // first test expects its menu at exactly these coordinates.
        input.moveTo(300, 200);
        runFor(0.1);
        // Drops whatever the setup itself logged, so that the exact log comparisons in the tests
        // hold only what the test caused.
        log.clear();
    }

    // Pops the menu and lets go of it: the pop-up alone keeps it alive.
    std::weak_ptr<Gtk::Menu> popUp(std::shared_ptr<Gtk::Menu> menu) {
        // Taken before the shared pointer is moved away. From then on the weak pointer expiring
        // means the pop-up has let the menu go, which is how the tests tell that a menu is
        // finished.
        std::weak_ptr<Gtk::Menu> weak = menu;
        EXPECT_TRUE(MenuPopup::popUpAtPointer(std::move(menu), [this] { log.push_back("closed"); }));
        // Opening the menu needs turns of the main loop, and rows have no usable place on screen
        // until it is mapped.
        EXPECT_TRUE(runUntil([&] { return weak.lock() && weak.lock()->get_mapped(); }, 5));
        return weak;
    }

    // Hovers "Preferences..." until its submenu is open.
    Gtk::Menu* openPreferences(Gtk::Menu& menu) {
        // The local name hides the fixture's store of the same name. Null comes back when the row
        // or its submenu is missing, or when hovering has not opened the submenu within five
        // seconds, so callers assert on the result before using it.
        Gtk::MenuItem* prefs = itemTitled(menu, "Preferences...");
        if (!prefs || !prefs->get_submenu()) return nullptr;
        int x = 0, y = 0;
        rootPoint(*prefs, 0.5, 0.5, x, y);
        input.moveTo(x, y);
        Gtk::Menu* sub = prefs->get_submenu();
        if (!runUntil([&] { return sub->get_mapped(); }, 5)) return nullptr;
        // Gives the freshly mapped submenu a moment before a caller computes click positions from
        // its rows.
        runFor(0.2);
        return sub;
    }

    // The order of these members matters: they are built from top to bottom, and the later ones
    // are handed references to the earlier ones, as the documents are to the defaults and the
    // scheduler. Destruction runs the other way, so the model goes before the stores it was built
    // on.
    CallLog log;
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    MenuOwners owners{log, store, prefs, scheduler};
    FakeSpawner spawner{log};
    Relauncher relauncher{spawner};
    LaunchAtLoginController launchAtLogin;
    AppMenuModel model{owners.parts(prefs, documents, scheduler, relauncher, launchAtLogin)};
    XTestDriver input;
};

// Checks the order of events when a row is chosen: the closed steps run first, the row's action
// second, and both are done by the time the menu is released.
TEST_F(MenusGui, PopUpOpensAtThePointerAndClosesBeforeTheChosenActionThenReleasesTheMenu) {
    auto menu = std::make_shared<Gtk::Menu>();
    auto* entry = Gtk::manage(new Gtk::MenuItem("Chosen"));
    entry->signal_activate().connect([this] { log.push_back("action"); });
    menu->append(*entry);
    menu->show_all();

    // The test gives up its own reference here; if it kept one, the weak pointer below could not
    // expire.
    auto weak = popUp(std::move(menu));
    int x = 0, y = 0;
    // The menu's toplevel is the pop-up window itself, so its origin is compared with the (300,
    // 200) where SetUp left the pointer, give or take two pixels.
    weak.lock()->get_toplevel()->get_window()->get_origin(x, y);
    EXPECT_NEAR(x, 300, 2);
    EXPECT_NEAR(y, 200, 2);
    EXPECT_EQ(MenuPopup::liveCount(), 1);

    clickAt(input, *entry);
    ASSERT_TRUE(runUntil([&] { return weak.expired(); }, 5));
    EXPECT_THAT(log, ElementsAre("closed", "action"));
    EXPECT_EQ(MenuPopup::liveCount(), 0);
}

// Goes the whole way from a D-Bus call on the status item to a slide-in action: the watcher passes
// the call on, the item turns it into an event, and the handler builds and pops up the menu.
TEST_F(MenusGui, TheStatusItemsMenuCallOpensTheApplicationMenuWithTheToggle) {
    // The watcher has to be running before the item is made, so that the item finds it and settles
    // on the status notifier backend.
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    DesktopStatusItem item;
    std::weak_ptr<Gtk::Menu> shown;
    item.setEventHandler([&](const StatusItemEvent& event) {
        // The context menu call is expected to arrive as a right button release; other kinds of
        // event must not open a second menu.
        if (event.kind != StatusItemEvent::Kind::rightUp) return;
        auto menu = MainMenu::build(model, true);
        // Only a weak pointer is kept outside the handler, so the test can see the menu without
        // keeping it alive.
        shown = menu;
        MenuPopup::popUpAtPointer(std::move(menu), [this] { log.push_back("closed"); });
    });
    // Until the item has taken this backend there is nothing on the bus that could answer the call
    // below.
    ASSERT_TRUE(runUntil([&] { return item.backend() == DesktopStatusItem::Backend::statusNotifier; }, 5));
    // The first row depends on the pad's state when the menu is built: minimized gives "Slide in",
    // whereas the shortcut test finds "Slide out" without this step. It has to be set before the
    // call that builds the menu.
    prefs.setMainState(PadState::Minimized);

    watcher.callItem(item.busName(), "ContextMenu");
    ASSERT_TRUE(runUntil([&] { return shown.lock() && shown.lock()->get_mapped(); }, 5));
    auto rows = shown.lock()->get_children();
    ASSERT_FALSE(rows.empty());
    auto* first = dynamic_cast<Gtk::MenuItem*>(rows.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_label(), "Slide in");

    clickAt(input, *first);
    ASSERT_TRUE(runUntil([&] { return shown.expired(); }, 5));
    EXPECT_THAT(log, ElementsAre("closed", "slideInCurrentWorkspace"));
}

// Covers the failing path of the pop-up: it returns false, still runs the closed steps, and does
// not keep the menu.
TEST_F(MenusGui, AMenuThatCannotShowRunsItsClosedStepsAtOnce) {
    // Another client holds the pointer, so GTK cannot grab it for the menu.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                           None, CurrentTime),
              GrabSuccess);
    XSync(other, False);

    auto menu = std::make_shared<Gtk::Menu>();
    menu->append(*Gtk::manage(new Gtk::MenuItem("Never")));
    menu->show_all();
    std::weak_ptr<Gtk::Menu> weak = menu;
    EXPECT_FALSE(MenuPopup::popUpAtPointer(std::move(menu), [this] { log.push_back("closed"); }));
    // Checked before the main loop runs again, so the closed steps must have run inside the call
    // itself. The release of the menu, by contrast, is given time below.
    EXPECT_THAT(log, ElementsAre("closed"));
    EXPECT_TRUE(runUntil([&] { return weak.expired(); }, 5));
    EXPECT_EQ(MenuPopup::liveCount(), 0);
    // Closing the connection also ends its pointer grab, without which the following tests could
    // not open a menu.
    XCloseDisplay(other);
}

// The active menu is tracked without being kept alive: it is the popped-up one while that is open,
// and null once Escape has closed it.
TEST_F(MenusGui, EscapeClosesTheMenuWithoutAnAction) {
    auto weak = popUp(MainMenu::build(model, true));
    EXPECT_EQ(MainMenu::active(), weak.lock());
    input.key(XK_Escape);
    ASSERT_TRUE(runUntil([&] { return weak.expired(); }, 5));
    EXPECT_THAT(log, ElementsAre("closed"));
    EXPECT_FALSE(MainMenu::active());
}

// Building check rows means setting their initial state, which in GTK can fire the same signals as
// a click. With auto mute and start at login already on, an empty log and an absent autostart file
// show that building ran no action.
TEST_F(MenusGui, BuildingTheMenuRunsNoActionAndLabelsTheShortcut) {
    prefs.setShortcutCombo({40, 0x300});
    prefs.setAutoMute(true);
    prefs.setLaunchAtLogin(true);
    auto menu = MainMenu::build(model, true);
    // From here on the name means the submenu and no longer the store, so the settings are stored
    // above this line.
    Gtk::Menu* prefs = itemTitled(*menu, "Preferences...")->get_submenu();
    ASSERT_NE(prefs, nullptr);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(g_file_test(launchAtLogin.filePath().c_str(), G_FILE_TEST_EXISTS));

    // The same stored combination labels two rows, one in the main menu and one in the submenu.
    // Both have to show K with Shift and Control.
    for (Gtk::MenuItem* row : {itemTitled(*menu, "Slide out"), itemTitled(*prefs, "Keyboard Shortcut")}) {
        ASSERT_NE(row, nullptr);
        auto* label = dynamic_cast<Gtk::AccelLabel*>(row->get_child());
        ASSERT_NE(label, nullptr);
        guint key = 0;
        GdkModifierType mods{};
        gtk_accel_label_get_accel(label->gobj(), &key, &mods);
        EXPECT_EQ(key, static_cast<guint>(GDK_KEY_k));
        EXPECT_EQ(mods, GDK_SHIFT_MASK | GDK_CONTROL_MASK);
    }
    EXPECT_FALSE(itemTitled(*prefs, "No Update")->get_sensitive());
}

// The slider reports changes made by the pointer or through the scale, but not the starting value
// it is given. The menu has to stay open through a whole press, drag and release.
TEST_F(MenusGui, OpacitySliderMovesAndTheBoundValueFollowsWithoutAStalePresetStored) {
    auto menu = std::make_shared<Gtk::Menu>();
    auto* slider = Gtk::manage(new SliderMenuItem("Opacity"));
    slider->setup(0.3, 1.0);
    std::vector<double> stored;
    slider->onSliderValueChange = [&](SliderMenuItem&, double value) { stored.push_back(value); };
    // The starting value goes in after the callback is connected, so an empty list proves that
    // this setter does not report it.
    slider->setValueSilently(0.8);
    EXPECT_THAT(stored, IsEmpty());
    EXPECT_DOUBLE_EQ(slider->value(), 0.8);
    EXPECT_EQ(slider->sliderView()->titleLabel.get_text(), "Opacity");
    menu->append(*slider);
    menu->show_all();
    auto weak = popUp(std::move(menu));

    Gtk::Scale& scale = slider->sliderView()->slider;
    int x0 = 0, x1 = 0, y = 0;
    // The drag runs from nine tenths to one tenth of the width. On a range of 0.3 to 1.0 the end
    // lies near 0.3 + 0.1 x 0.7 = 0.37, hence the limit of 0.45 below, which leaves room for the
    // scale's margins. Both calls give the same y.
    rootPoint(scale, 0.9, 0.5, x0, y);
    rootPoint(scale, 0.1, 0.5, x1, y);
    input.moveTo(x0, y);
    runFor(0.1);
    input.press(1);
    runFor(0.1);
    // A stop halfway makes this a drag with several motions instead of one jump to the end.
    input.moveTo((x0 + x1) / 2, y);
    runFor(0.1);
    input.moveTo(x1, y);
    runFor(0.1);
    input.release(1);
    ASSERT_TRUE(runUntil([&] { return !stored.empty() && stored.back() < 0.45; }, 5));
    EXPECT_DOUBLE_EQ(stored.back(), scale.get_value());
    // Releasing the button over an ordinary row would choose it and close the menu; a slider row
    // must swallow that release.
    EXPECT_TRUE(weak.lock() && weak.lock()->get_mapped()) << "the slider row closed the menu";
    EXPECT_THAT(log, IsEmpty()) << "the menu closed";
    EXPECT_TRUE(slider->sliderView()->valueLabel.get_text().empty());

    // A value set on the scale from code takes the same path to the callback, and at once: no main
    // loop turn lies between the two lines.
    scale.set_value(0.6);
    EXPECT_DOUBLE_EQ(stored.back(), 0.6);
    weak.lock()->popdown();
    EXPECT_TRUE(runUntil([&] { return weak.expired(); }, 5));
    EXPECT_THAT(log, ElementsAre("closed"));
}

TEST_F(MenusGui, TriggerViewSwitchesThePlaceSavesItAndClosesTheWholeMenu) {
    // Storing the place announces it, which is why the log is cleared again before the menu opens.
    prefs.setPadTriggerPlace(PadTriggerPlace::Edge);
    log.clear();
    auto weak = popUp(MainMenu::build(model, true));
    Gtk::Menu* prefs = openPreferences(*weak.lock());
    ASSERT_NE(prefs, nullptr);
    // The chooser is not a row of its own kind but a view placed as the child of the submenu's
    // first item, so it is reached through that item.
    auto* holder = dynamic_cast<Gtk::MenuItem*>(prefs->get_children().front());
    auto* view = holder ? dynamic_cast<TriggerPlacementMenuView*>(holder->get_child()) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->edgeOn());
    EXPECT_FALSE(view->cornerOn());

    // The stored place again: nothing happens and the menu stays.
    clickAt(input, view->edgeModeButton);
    runFor(0.4);
    EXPECT_THAT(log, IsEmpty());
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(prefs->get_mapped());
    EXPECT_TRUE(view->edgeOn());

    // Counted just before the click, so the check at the end shows that this choice reached the
    // defaults and not only the store in memory.
    int writes = defaults.writeCount(defaults_keys::kGlobalPrefs);
    clickAt(input, view->cornerModeButton);
    ASSERT_TRUE(runUntil([&] { return weak.expired(); }, 5));
    // The announcement has to come before the closing, and a single click must produce each of
    // them exactly once.
    EXPECT_THAT(log, ElementsAre("padTriggerPlace announced", "closed"));
    EXPECT_EQ(this->prefs.globalPrefs().padTriggerPlace, PadTriggerPlace::Corner);
    EXPECT_GT(defaults.writeCount(defaults_keys::kGlobalPrefs), writes);
}

// Dark or light, whatever the GTK theme says.
class MenusLookGui : public MenusGui, public testing::WithParamInterface<bool> {
  protected:
    // The theme helper is shared by the whole process, so a look left set here would carry over
    // into later tests. Zero means no preference in the desktop portal's colour scheme setting.
    void TearDown() override {
        ThemeHelper::shared().portalColorSchemeChanged(0);
        refreshDarkTheme();
    }
};

TEST_P(MenusLookGui, TheMenuAndTheTriggerChooserWearTheDesktopsLook) {
    const bool dark = GetParam();
    // In the portal's setting 1 asks for dark and 2 for light. The look is applied before the menu
    // is built and shown.
    ThemeHelper::shared().portalColorSchemeChanged(dark ? 1 : 2);
    refreshDarkTheme();
    prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
    auto weak = popUp(MainMenu::build(model, true));
    Gtk::Menu* prefs = openPreferences(*weak.lock());
    ASSERT_NE(prefs, nullptr);
    auto* holder = dynamic_cast<Gtk::MenuItem*>(prefs->get_children().front());
    auto* view = holder ? dynamic_cast<TriggerPlacementMenuView*>(holder->get_child()) : nullptr;
    ASSERT_NE(view, nullptr);
    // The checks below read pixels from the screen, and a mapped window may not have been painted
    // yet.
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(prefs->get_toplevel()->gobj())));

    // The chosen place's button is filled in the look's gray.
    int x = 0, y = 0;
    rootPoint(view->cornerModeButton, 0, 0, x, y);
    // Eight pixels in from the corner is inside the button's border but still clear of the title,
    // so the sample is plain fill.
    const Rgb chosen = screenPixel(x + 8, y + 8);
    const int gray = dark ? 85 : 170;
    EXPECT_NEAR(chosen.r, gray, 8);
    EXPECT_NEAR(chosen.g, gray, 8);
    EXPECT_NEAR(chosen.b, gray, 8);
    // Its title is drawn in the look's text colour.
    const Gtk::Allocation a = view->cornerModeButton.get_allocation();
    // Starts from the button's corner found above and counts near-white pixels in the dark look,
    // near-black ones in the light look. The fill, at about 85 or 170, falls in neither range, so
    // what is counted is the title.
    const int ink = countScreenPixels(x, y, a.get_width(), a.get_height(), [dark](const Rgb& p) {
        return dark ? p.r > 200 && p.g > 200 && p.b > 200 : p.r < 50 && p.g < 50 && p.b < 50;
    });
    EXPECT_GT(ink, 10);

    // Most of the submenu is its background, dark or light.
    int mx = 0, my = 0;
    prefs->get_toplevel()->get_window()->get_origin(mx, my);
    const int mw = prefs->get_toplevel()->get_allocated_width(), mh = prefs->get_toplevel()->get_allocated_height();
    // More than half of the submenu's area has to match, which leaves room for text, borders and
    // the buttons. In the light look the chosen button's gray of about 170 does not count, since
    // the limit is 200.
    const int matching = countScreenPixels(mx, my, mw, mh, [dark](const Rgb& p) {
        return dark ? p.r < 90 && p.g < 90 && p.b < 90 : p.r > 200 && p.g > 200 && p.b > 200;
    });
    EXPECT_GT(matching, mw * mh / 2) << mx << "," << my << " " << mw << "x" << mh;
    // A picture is saved only when this variable names a directory; otherwise the test leaves no
    // file behind.
    if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
        saveScreenshot(std::string(dir) + "/MenusLook-" + (dark ? "Dark" : "Light") + ".png");
    weak.lock()->popdown();
}

// Each look runs as its own test, named from the flag: false becomes Light and true becomes Dark.
INSTANTIATE_TEST_SUITE_P(Looks, MenusLookGui, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

// Takes the row straight from the model and calls its action, so no menu is opened; only the panel
// has to appear, and no logged owner may be called.
TEST_F(MenusGui, TheAboutRowShowsTheAboutPanel) {
    const auto rows = model.preferencesMenu(false);
    const auto about =
        std::find_if(rows.begin(), rows.end(), [](const MenuEntry& row) { return row.title == "About"; });
    ASSERT_NE(about, rows.end());
    ASSERT_TRUE(about->action);
    about->action();
    ASSERT_TRUE(runUntil([&] { return owners.about.dialog() && owners.about.dialog()->get_mapped(); }, 5));
    EXPECT_EQ(owners.about.dialog()->get_program_name(), "Tavloren");
    EXPECT_THAT(log, IsEmpty());
    owners.about.dialog()->hide();
}

// The second pass relies on the first: the first click creates the file and ticks the row, and the
// menu built next must start ticked so that the second click removes the file again.
TEST_F(MenusGui, StartAtLoginRowMakesAndRemovesTheAutostartFile) {
    ASSERT_FALSE(launchAtLogin.filePath().empty());
    for (bool expected : {true, false}) {
        auto weak = popUp(MainMenu::build(model, false));
        Gtk::Menu* prefs = openPreferences(*weak.lock());
        ASSERT_NE(prefs, nullptr);
        auto* row = dynamic_cast<Gtk::CheckMenuItem*>(itemTitled(*prefs, "Start at Login"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->get_active(), !expected);
        clickAt(input, *row);
        // The action has already run when the menu is released, so the file and the stored setting
        // can be checked straight away.
        ASSERT_TRUE(runUntil([&] { return weak.expired(); }, 5));
        EXPECT_EQ(g_file_test(launchAtLogin.filePath().c_str(), G_FILE_TEST_EXISTS), expected);
        EXPECT_EQ(this->prefs.globalPrefs().launchAtLogin, expected);
    }
}

} // namespace
