// The pads' menus with real GTK menus under Xvfb: the context menu's items act for the pad that popped it,
// also when GTK closes the menu before the chosen item runs, and for no pad once it has closed; the side
// strip's application menu marks the sidebar's menu as up until it closes.
#include "app/PadMenuPopups.hpp"
#include "pads/MainPadActions.hpp"
#include "pads/PadWindows.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Resources.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"
#include "support/PointerAim.hpp"
#include "support/XTestDriver.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"
#include "unit/recipes/IconTestSupport.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;
using Item = tav::PadMenuPopups::Item;

namespace {

class RecordingPause final : public OutsideClickPause {
  public:
    std::vector<std::string>& log;
    explicit RecordingPause(std::vector<std::string>& l) : log(l) {}
    void pause(double seconds) override { log.push_back("pause " + std::to_string(seconds)); }
    void resume(double seconds) override { log.push_back("resume " + std::to_string(seconds)); }
    void restart() override { log.push_back("restart"); }
};

// The sidebar only keeps its menu mark here; nothing it would ask for is used.
class IdleSidebarSeams final : public WorkspaceSlides,
                               public MainPadActions,
                               public PadWindows,
                               public SettingsPanel,
                               public SidebarMainMenu {
  public:
    SidebarActions seams() { return {*this, *this, *this, *this, *this}; }
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override {}
    void slideOut() override {}
    bool isMainPadShown(const std::string&) override { return false; }
    void runMainPadAction(const std::string&, PadAction) override {}
    void refreshMainPad(const std::string&) override {}
    Pad* window(const std::string&) const override { return nullptr; }
    PanelResult showSettingsPanel(const std::string&, Point, std::function<void()>) override {
        return PanelResult::notOpened;
    }
    bool settingsPanelShown() const override { return false; }
    void hideSettingsPanel(bool) override {}
    bool showMainMenu(Gtk::Widget&, std::function<void()>) override { return false; }
};

class PadMenuPopupsTest : public testing::Test {
  protected:
    std::vector<std::string> log;
    StoreTestBed bed;
    DataStore& store = bed.store;
    NotificationStore notes;
    NoIconFetcher iconFetcher;
    IconStore icons{resources::path("images"), IconStore::Sources{}, &iconFetcher};
    IdleSidebarSeams sidebarSeams;
    SidebarController sidebar{{store, bed.prefs, notes, icons, [](const std::string&) { return std::string(); }}};
    RecordingPause clicks{log};
    // The program's own menu, without the opacity slider start-up adds.
    std::unique_ptr<Gtk::Menu> madeMenu = PadMenuPopups::makePadMenu();
    Gtk::Menu& menu = *madeMenu;
    std::function<void()> mainMenuClosed;
    PadMenuPopups popups;

    PadMenuPopupsTest()
        : popups(menu, clicks, sidebar, [this](std::function<void()> closed) {
              log.push_back("main menu");
              mainMenuClosed = std::move(closed);
              return true;
          }) {
        sidebar.setActions(sidebarSeams.seams());
    }

    Gtk::MenuItem& item(PadMenuPopups::Item which) {
        Gtk::MenuItem* found = PadMenuPopups::item(menu, which);
        if (!found) throw std::runtime_error("no item tagged " + std::to_string(int(which)));
        return *found;
    }

    PadMenuBinding bindingFor(const std::string& pad) {
        PadMenuBinding binding;
        binding.canGoBack = false;
        binding.back = [this, pad] { log.push_back(pad + " back"); };
        binding.reload = [this, pad] { log.push_back(pad + " reload"); };
        binding.close = [this, pad] { log.push_back(pad + " close"); };
        return binding;
    }

    // As a sub pad does: the menu pops up from the press of the right button in the pad's window.
    void popUp(PadMenuBinding binding) {
        pending = std::move(binding);
        if (!window) {
            window = std::make_unique<Gtk::Window>();
            window->set_default_size(200, 200);
            window->move(100, 100);
            window->add_events(Gdk::BUTTON_PRESS_MASK);
            window->signal_button_press_event().connect([this](GdkEventButton* event) {
                // GDK follows a quick second press with a double-press event of its own.
                if (event->type == GDK_BUTTON_PRESS) popups.popUpPadMenu(std::move(pending));
                return true;
            });
            window->show_all();
        }
        ASSERT_TRUE(pointerOnto(input, *window)) << "the pad's window is shown under the pointer";
        input.press(3);
        ASSERT_TRUE(runUntil([&] { return menu.get_visible(); })) << "the menu needs the pointer";
    }

    // The button goes up once the menu has closed, where no item takes it.
    void releaseButton() {
        ASSERT_TRUE(runUntil([&] { return !menu.get_visible(); }));
        input.release(3);
        runFor(0.1);
    }

    PadMenuBinding pending;
    std::unique_ptr<Gtk::Window> window;
    XTestDriver input;
};

TEST_F(PadMenuPopupsTest, TheChosenItemActsForThePadThatPoppedItThoughGtkClosedTheMenuFirst) {
    ASSERT_NO_FATAL_FAILURE(popUp(bindingFor("a")));
    EXPECT_FALSE(item(Item::back).get_sensitive()) << "back without history";
    EXPECT_TRUE(item(Item::reload).get_sensitive());
    // As a click does: the menu goes first, then the item runs.
    menu.activate_item(item(Item::reload), true);
    ASSERT_NO_FATAL_FAILURE(releaseButton());
    EXPECT_EQ(log, (std::vector<std::string>{"pause -1.000000", "pause 0.500000", "a reload"}));
}

TEST_F(PadMenuPopupsTest, OnceClosedTheItemsActForNoPadAndTheNextPopUpBindsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(popUp(bindingFor("a")));
    menu.cancel(); // as Escape or a click beside it does
    ASSERT_NO_FATAL_FAILURE(releaseButton());
    log.clear();
    item(Item::close).activate();
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);

    ASSERT_NO_FATAL_FAILURE(popUp(bindingFor("b")));
    menu.activate_item(item(Item::close), true);
    ASSERT_NO_FATAL_FAILURE(releaseButton());
    EXPECT_EQ(log.back(), "b close") << testing::PrintToString(log);
}

TEST_F(PadMenuPopupsTest, TheSideStripMenuMarksTheSidebarsMenuUntilItCloses) {
    EXPECT_FALSE(popups.sidebarMenuShown());
    popups.showPadMainMenu(true);
    EXPECT_EQ(log, std::vector<std::string>{"main menu"});
    EXPECT_TRUE(popups.sidebarMenuShown());
    mainMenuClosed();
    EXPECT_FALSE(popups.sidebarMenuShown());
}

} // namespace
