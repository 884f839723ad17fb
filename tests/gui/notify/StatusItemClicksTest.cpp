// The status item's clicks end to end in one process: a StatusNotifierWatcher written here calls the item the
// way a tray host does, or, with no watcher, a fake XEmbed tray docks the icon and XTest presses it. The slide
// toggle is a stand-in that flips the stored state; the menu is a real pop-up.
#include "app/ClickOutsideMonitor.hpp"
#include "app/status/StatusItemHelper.hpp"
#include "controls/MenuPopup.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/DesktopStatusItem.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/FakeSystemTray.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/menuitem.h>

using namespace tav;
using namespace tav::test;

namespace {

// The click-outside watch is never started here: the clicks under test reach the item itself.
class NoPointerMonitor final : public GlobalPointerMonitor {
  public:
    void install(Handler) override {}
    void remove() override {}
    bool isInstalled() const override { return false; }
};

class NoOutsideClicks final : public OutsideClickTarget {
  public:
    bool ignoreOutsideClicks() const override { return true; }
    void loseFocusAction() override {}
};

// Sliding is only the stored state here: no pads.
class StoredSlides final : public WorkspaceSlides {
  public:
    // The store is held by reference and must outlive this object, which the order of the
    // fixture's members provides.
    explicit StoredSlides(GlobalPrefsStore& prefs) : prefs_(prefs) {}
    void showWorkspace(const std::string&) override {}
    void slideInCurrentWorkspace() override { prefs_.setMainState(PadState::Normal); }
    void slideOut() override { prefs_.setMainState(PadState::Minimized); }

  private:
    GlobalPrefsStore& prefs_;
};

class StatusItemClicks : public testing::Test {
  protected:
    // Stored state is loaded before a test touches the item, because `slidIn` and the toggle both
    // read it. The pointer starts from a fixed place so that where it was left earlier has no
    // effect.
    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        input.moveTo(300, 200);
        runFor(0.1);
    }

    // The cast holds because the factory given to the helper makes only this type. Tests call it
    // after `updateStatusItem`.
    DesktopStatusItem* item() const { return static_cast<DesktopStatusItem*>(helper.statusItem()); }
    bool slidIn() const { return prefs.globalPrefs().mainState == PadState::Normal; }
    // The menu must both exist and be on screen: one that was made but not yet mapped, or has been
    // popped down, counts as not shown.
    bool menuShown() const {
        auto shown = menu.lock();
        return shown && shown->get_mapped();
    }

    // The order of the members matters. Each is built from references to those above it, and
    // destruction runs backwards, so the helper goes before the stores, the monitor and the slides
    // it uses.
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, MainLoopScheduler::shared()};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, MainLoopScheduler::shared(), fetcher};
    NoPointerMonitor pointer;
    NoOutsideClicks outsideClicks;
    ClickOutsideMonitor monitor{pointer, MainLoopScheduler::shared(), outsideClicks};
    StoredSlides slides{prefs};
    // Held weakly so that the fixture does not keep a closed menu alive. It stands before the
    // helper because the helper's menu factory writes to it.
    std::weak_ptr<Gtk::Menu> menu;
    // The menu factory passes `closed` on to the pop-up, which is how the helper learns that the
    // menu has gone and takes clicks as toggles again.
    StatusItemHelper helper{MainLoopScheduler::shared(),
                            prefs,
                            monitor,
                            slides,
                            [this](std::function<void()> closed) {
                                auto made = std::make_shared<Gtk::Menu>();
                                made->append(*Gtk::manage(new Gtk::MenuItem("Quit")));
                                made->show_all();
                                menu = made;
                                return MenuPopup::popUpAtPointer(made, std::move(closed));
                            },
                            [] { return std::make_unique<DesktopStatusItem>(); }};
    XTestDriver input;
};

TEST_F(StatusItemClicks, HostActivateTogglesAndContextMenuOpensTheMenu) {
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    // Starting minimized makes the first Activate slide in and the second slide out, so both
    // directions are seen.
    prefs.setMainState(PadState::Minimized);
    helper.updateStatusItem();
    // The item registers with the watcher asynchronously, and calls by its bus name make sense
    // only once that has happened.
    ASSERT_TRUE(runUntil([&] { return watcher.registrations().size() == 1; }, 5));
    const std::string name = item()->busName();

    watcher.callItem(name, "Activate");
    ASSERT_TRUE(runUntil([&] { return slidIn(); }, 5));
    watcher.callItem(name, "Activate");
    ASSERT_TRUE(runUntil([&] { return !slidIn(); }, 5));

    watcher.callItem(name, "ContextMenu");
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 5));
    EXPECT_TRUE(helper.menuAttached());
    // A click while the menu is open does nothing.
    watcher.callItem(name, "Activate");
    // The state was slid out before the menu opened, so a click that wrongly toggled would show as
    // slid in after this wait.
    runFor(0.3);
    EXPECT_FALSE(slidIn());

    menu.lock()->popdown();
    // The click that follows is ignored as long as the menu counts as attached, so the test has to
    // wait for the helper to hear of the closing.
    ASSERT_TRUE(runUntil([&] { return !helper.menuAttached(); }, 5));
    watcher.callItem(name, "Activate");
    EXPECT_TRUE(runUntil([&] { return slidIn(); }, 5));
}

TEST_F(StatusItemClicks, EmbeddedIconOpensTheMenuOnALongPressWhileTheButtonIsDown) {
    FakeSystemTray tray;
    ASSERT_TRUE(tray.owned());
    helper.updateStatusItem();
    const guint8 rgba[] = {200, 0, 0, 255};
    // The pixbuf made from `rgba` only points at that array, which lives on the stack. The copy
    // owns its pixels and can outlast this function.
    item()->setImage(Gdk::Pixbuf::create_from_data(rgba, Gdk::COLORSPACE_RGB, true, 8, 1, 1, 4)->copy());
    // Both conditions are needed: the item must have chosen the embedded way, and the tray must
    // have docked its window, before the icon has a position to press.
    ASSERT_TRUE(
        runUntil([&] { return item()->backend() == DesktopStatusItem::Backend::embedded && tray.hasDocked(); }, 5));
    runFor(0.3);
    int x = 0, y = 0;
    tray.iconCentre(x, y);
    input.moveTo(x, y);
    runFor(0.1);

    // A short click toggles.
    ASSERT_TRUE(slidIn());
    input.click(1);
    ASSERT_TRUE(runUntil([&] { return !slidIn(); }, 5));
    // Waits past the half second of a long press, so a timer left running by the short click would
    // have opened the menu by now.
    runFor(0.6);
    EXPECT_FALSE(menuShown());

    input.press(1);
    ASSERT_TRUE(runUntil([&] { return helper.pressPending(); }, 5));
    // 0.4 seconds after the press was seen is still short of the limit. The menu must then appear
    // within the next second, with no release sent.
    runFor(0.4);
    EXPECT_FALSE(menuShown()) << "not before half a second";
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 1));
    // Read before the release below, since afterwards the button would no longer be down.
    EXPECT_TRUE(item()->pointerState() & GDK_BUTTON1_MASK) << "the menu opened while the button was held";
    input.release(1);
    runFor(0.3);
    // The short click left the state slid out, so a toggle on this release would turn it back to
    // slid in.
    EXPECT_FALSE(slidIn()) << "the release that ends the long press does not toggle";

    // The menu is held weakly and may already be gone, so the pointer is checked first.
    if (auto shown = menu.lock()) shown->popdown();
    EXPECT_TRUE(runUntil([&] { return !helper.menuAttached(); }, 5));
}

} // namespace
