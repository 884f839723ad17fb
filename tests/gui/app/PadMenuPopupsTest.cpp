// The pads' menus with real GTK menus under Xvfb: the context menu's items act for the pad that popped it,
// also when GTK closes the menu before the chosen item runs, and for no pad once it has closed; the side
// strip's application menu marks the sidebar's menu as up until it closes.
#include "app/PadMenuPopups.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/Resources.hpp"
#include "platform/UserDefaults.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "support/FakeScheduler.hpp"
#include "support/MainLoop.hpp"
#include "ui/sidebar/SidebarController.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

class NoFetcher final : public IconFetcher {
  public:
    bool fetch(const std::string&, Done) override { return false; }
};

class RecordingPause final : public OutsideClickPause {
  public:
    std::vector<std::string>& log;
    explicit RecordingPause(std::vector<std::string>& l) : log(l) {}
    void pause(double seconds) override { log.push_back("pause " + std::to_string(seconds)); }
    void resume(double seconds) override { log.push_back("resume " + std::to_string(seconds)); }
    void restart() override { log.push_back("restart"); }
};

class PadMenuPopupsTest : public testing::Test {
  protected:
    std::vector<std::string> log;
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher versions;
    DataStore store{defaults, recipes, scheduler, versions};
    NotificationStore notes;
    NoFetcher iconFetcher;
    IconStore icons{resources::path("images"), IconStore::Sources{}, &iconFetcher};
    SidebarController sidebar{{store, notes, icons, [](const std::string&) { return std::string(); }}};
    RecordingPause clicks{log};
    Gtk::Menu menu;
    std::function<void()> mainMenuClosed;
    PadMenuPopups popups;

    PadMenuPopupsTest()
        : popups(makeItems(menu), clicks, sidebar, [this](std::function<void()> closed) {
              log.push_back("main menu");
              mainMenuClosed = std::move(closed);
              return true;
          }) {}

    // The items as the program makes them, found by tag.
    static Gtk::Menu& makeItems(Gtk::Menu& menu) {
        for (const auto& [tag, title] : {std::pair{1, "Back"}, {2, "Forward"}, {3, "Reload"}, {6, "Close"}}) {
            auto* item = Gtk::manage(new Gtk::MenuItem(title));
            item->set_data("tag", GINT_TO_POINTER(tag));
            menu.append(*item);
        }
        menu.show_all();
        return menu;
    }

    Gtk::MenuItem& item(int tag) {
        for (auto* child : menu.get_children())
            if (GPOINTER_TO_INT(child->get_data("tag")) == tag) return *dynamic_cast<Gtk::MenuItem*>(child);
        throw std::runtime_error("no item tagged " + std::to_string(tag));
    }

    PadMenuBinding bindingFor(const std::string& pad) {
        PadMenuBinding binding;
        binding.canGoBack = false;
        binding.back = [this, pad] { log.push_back(pad + " back"); };
        binding.reload = [this, pad] { log.push_back(pad + " reload"); };
        binding.close = [this, pad] { log.push_back(pad + " close"); };
        return binding;
    }

    void popUp(PadMenuBinding binding) {
        popups.popUpPadMenu(std::move(binding));
        ASSERT_TRUE(runUntil([&] { return menu.get_visible(); })) << "the menu needs the pointer";
    }
};

TEST_F(PadMenuPopupsTest, TheChosenItemActsForThePadThatPoppedItThoughGtkClosedTheMenuFirst) {
    popUp(bindingFor("a"));
    EXPECT_FALSE(item(1).get_sensitive()) << "back without history";
    EXPECT_TRUE(item(3).get_sensitive());
    // As a click does: the menu goes first, then the item runs.
    menu.activate_item(item(3), true);
    EXPECT_FALSE(menu.get_visible());
    EXPECT_EQ(log, (std::vector<std::string>{"pause -1.000000", "pause 0.500000", "a reload"}));
}

TEST_F(PadMenuPopupsTest, OnceClosedTheItemsActForNoPadAndTheNextPopUpBindsItsOwn) {
    popUp(bindingFor("a"));
    menu.popdown();
    runFor(0.1);
    log.clear();
    item(6).activate();
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);

    popUp(bindingFor("b"));
    menu.activate_item(item(6), true);
    EXPECT_EQ(log.back(), "b close");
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
