// The panels with controls, built as the program builds them and shown under Xvfb and openbox in the light and
// the dark look on a normal and a doubled screen, then looked at: every button leaves ink inside its own
// rectangle, each switch of the settings panel draws differently on and off, and a favourite that is refused
// keeps its panel open with the reason. Each look is written under the build folder ("screenshots").
#include "controls/ThemeHelper.hpp"
#include "controls/buttons/LayeredButton.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/FavouriteActions.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "ui/panels/AddRecipeWindowController.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "ui/panels/PopupConfirmWindowController.hpp"
#include "ui/panels/ShortcutWindow.hpp"
#include "ui/panels/ShortcutWindowController.hpp"
#include "ui/panels/UserAgentWindow.hpp"
#include "ui/panels/UserAgentWindowController.hpp"
#include "ui/settings/ConfigMenuController.hpp"
#include "ui/settings/ConfigMenuHost.hpp"
#include "ui/settings/ConfigMenuWindow.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtkmm/settings.h>

#include <memory>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

const Rgb kDesktop{200, 40, 160};

class NoIcons final : public IconFetcher {
  public:
    bool fetch(const std::string&, Done) override { return false; }
};

class QuietHost final : public ConfigMenuHost {
  public:
    std::vector<std::string> calls;
    void showWorkspace(const std::string&) override {}
    bool isMainPadShown(const std::string&) override { return true; }
    void closeWorkspace(const std::string&) override {}
    bool setWorkspaceOffloaded(const std::string&) override { return false; }
    void setPlaySound(const std::string&, bool on) override { calls.push_back(on ? "sound on" : "sound off"); }
    void setBadgeOnly(const std::string&, bool on) override { calls.push_back(on ? "badges" : "notifications"); }
    void setPrivateMode(const std::string&, bool) override {}
    void setUserAgent(const std::string&, const std::string&) override {}
    void runMainPadAction(const std::string&, PadAction) override {}
    void refreshMainPad(const std::string&) override {}
    void showShortcutWindow(const std::string&) override {}
    void showUserAgentWindow(const std::string&, const std::string&) override {}
    void panelMenuShown(bool) override {}
};

// The store answers as the application controller passes it on: refused or taken.
class StoreFavourites final : public FavouriteActions {
  public:
    explicit StoreFavourites(DataStore& store) : store_(store) {}
    bool updateFavoriteRecipe(const std::string& domainID, const std::string& title, const std::string& url,
                              const std::string& icon) override {
        return store_.updateFavRecipe(domainID, title, url, icon) != DataStore::FavUpdate::refused;
    }
    void removeFavoriteRecipe(const std::string&) override {}

  private:
    DataStore& store_;
};

// Refuses while `refuse` holds, as the store does a text over its bound.
class RefusingFavourites final : public FavouriteActions {
  public:
    bool refuse = true;
    int calls = 0;
    bool updateFavoriteRecipe(const std::string&, const std::string&, const std::string&, const std::string&) override {
        ++calls;
        return !refuse;
    }
    void removeFavoriteRecipe(const std::string&) override {}
};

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

void collectButtons(Gtk::Widget& widget, std::vector<LayeredButton*>& buttons) {
    if (auto* button = dynamic_cast<LayeredButton*>(&widget)) {
        if (button->get_is_drawable()) buttons.push_back(button);
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            collectButtons(*child, buttons);
}

std::string nameOf(const LayeredButton& button) {
    if (!button.title().empty()) return "\"" + button.title() + "\"";
    const std::string tip = const_cast<LayeredButton&>(button).get_tooltip_text();
    return tip.empty() ? "an image button" : "the button \"" + tip + "\"";
}

class PanelLooks : public testing::TestWithParam<Look> {
  protected:
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher versions;
    DataStore store{defaults, recipes, scheduler, versions};
    NoIcons fetcher;
    std::unique_ptr<IconStore> icons;
    XTestDriver input;

    int scale() const { return GetParam().scale; }

    void SetUp() override {
        // As GDK_SCALE does for the program.
        gdk_x11_display_set_window_scale(gdk_display_get_default(), GetParam().scale);
        auto settings = Gtk::Settings::get_default();
        settings->property_gtk_theme_name() = "Adwaita";
        settings->property_gtk_application_prefer_dark_theme() = GetParam().dark;
        refreshDarkTheme();
        ASSERT_EQ(isDarkTheme(), GetParam().dark);
        paintDesktop(kDesktop);
        store.load();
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
        top->get_window()->get_origin(ox, oy);
        return {(ox + x) * scale(), (oy + y) * scale(), widget.get_allocated_width() * scale(),
                widget.get_allocated_height() * scale()};
    }

    // Waits until the window is mapped and has stopped changing on screen.
    DrawnLook settled(Gtk::Window& window) {
        EXPECT_TRUE(runUntil([&] { return window.get_mapped(); }, 10));
        DrawnLook last;
        for (int i = 0; i < 40; ++i) {
            runFor(0.1);
            DrawnLook now = DrawnLook::grab(boxOf(window));
            const bool same = !last.empty() && !now.empty() && now.differing(last, now.box(), 0) == 0;
            last = std::move(now);
            if (same) break;
        }
        return last;
    }

    std::string shotName(const std::string& what) const { return what + "-" + GetParam().name; }

    // Every button of the window leaves ink in its own rectangle: its title or its image is drawn.
    void expectEveryButtonDrawn(Gtk::Window& window, const std::string& what) {
        const DrawnLook look = settled(window);
        const std::string path = look.save(shotName(what));
        std::vector<LayeredButton*> buttons;
        collectButtons(window, buttons);
        ASSERT_FALSE(buttons.empty());
        for (LayeredButton* button : buttons) {
            if (button->title().empty() && !button->image()) continue; // nothing to draw by design
            EXPECT_GE(look.ink(boxOf(*button)), 6 * scale() * scale())
                << what << ": " << nameOf(*button) << " draws nothing; see " << path;
        }
    }

    void clickOn(Gtk::Widget& widget) {
        const PixelBox box = boxOf(widget);
        input.moveTo(box.x + box.width / 2, box.y + box.height / 2);
        runFor(0.1);
        input.click();
    }
};

TEST_P(PanelLooks, TheSettingsPanelDrawsEveryControlAndEachSwitchOnAndOff) {
    QuietHost host;
    auto owned = std::make_unique<ConfigMenuWindow>(ConfigMenuView::Parts{
        store, host, *icons, [](const std::string&) { return std::string("Mail\nme@mail.example"); }});
    ConfigMenuWindow& window = *owned;
    ConfigMenuController panel(std::move(owned));
    panel.show("W", {}, ScreenSpace::shared().fromGdk(Point{200, 150}));
    expectEveryButtonDrawn(window, "settings-panel");

    ConfigMenuView& view = window.menuView();
    for (FlatButton* toggle :
         {&view.playSoundSwitch, &view.liveNotificationSwitch, &view.mobileModeSwitch, &view.autoRefreshSwitch}) {
        const bool before = toggle->isOn();
        const DrawnLook first = settled(window);
        clickOn(*toggle);
        ASSERT_TRUE(runUntil([&] { return toggle->isOn() != before; }, 5)) << nameOf(*toggle);
        const DrawnLook second = settled(window);
        second.save(shotName("settings-panel-" + toggle->title() + (before ? "-off" : "-on")));
        EXPECT_GE(second.differing(first, boxOf(*toggle)), 20 * scale() * scale())
            << "the switch " << nameOf(*toggle) << " looks the same on and off";
    }
    EXPECT_TRUE(panel.menuShown()) << "the switches leave the panel open";
}

TEST_P(PanelLooks, TheFavouritePanelDrawsItsSaveButton) {
    store.addFavRecipe("mail.example", "https://mail.example/");
    StoreFavourites actions(store);
    AddRecipeWindowController panel(store, actions);
    panel.show("mail.example");
    expectEveryButtonDrawn(panel.window(), "favourite-panel");
}

TEST_P(PanelLooks, AFavouriteTheStoreRefusesKeepsThePanelOpenAndSaysWhy) {
    store.addFavRecipe("mail.example", "https://mail.example/");
    // A field holds at most 65535 bytes, under the store's bound, so the refusal comes from the controller.
    RefusingFavourites actions;
    AddRecipeWindowController panel(store, actions);
    panel.show("mail.example");
    AddRecipeView& view = panel.view();
    settled(panel.window());
    clickOn(view.addRecipeButton);
    ASSERT_TRUE(runUntil([&] { return view.refusal.get_mapped(); }, 5)) << "the panel says why it kept the entry";
    const DrawnLook after = settled(panel.window());
    after.save(shotName("favourite-panel-refused"));
    EXPECT_EQ(actions.calls, 1);
    EXPECT_TRUE(panel.windowShown());
    EXPECT_FALSE(panel.fading()) << "a refused entry does not close the panel";
    EXPECT_GE(after.ink(boxOf(view.refusal)), 20 * scale() * scale()) << "the reason is drawn";

    actions.refuse = false;
    clickOn(view.addRecipeButton);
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
    expectEveryButtonDrawn(window, "user-agent-window");
}

TEST_P(PanelLooks, TheShortcutWindowDrawsItsButtons) {
    NoHotKeys hotKeys;
    auto owned = std::make_unique<ShortcutWindow>();
    ShortcutWindow& window = *owned;
    ShortcutWindowController controller(store, hotKeys, std::move(owned));
    controller.show("W");
    std::vector<LayeredButton*> buttons;
    collectButtons(window, buttons);
    const DrawnLook look = settled(window);
    look.save(shotName("shortcut-window"));
    EXPECT_GE(look.ink(boxOf(window)), 50 * scale() * scale()) << "the window shows its recorder and texts";
    if (!buttons.empty()) expectEveryButtonDrawn(window, "shortcut-window");
}

TEST_P(PanelLooks, ThePermissionPromptDrawsAllowAndBlock) {
    NoAnswers answers;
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
    ASSERT_NE(prompt, nullptr);
    expectEveryButtonDrawn(prompt->window, "permission-prompt");
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelLooks, everyLook(), lookCaseName);

} // namespace
