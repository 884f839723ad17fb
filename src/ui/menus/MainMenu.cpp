#include "ui/menus/MainMenu.hpp"

#include "controls/ThemeHelper.hpp"

#include "ui/menus/GtkMenuBuilder.hpp"
#include "ui/menus/TriggerPlacementMenuView.hpp"

#include <cstring>

namespace tav {

namespace {
std::weak_ptr<MainMenu> activeMainMenu;
}

std::shared_ptr<MainMenu> MainMenu::build(AppMenuModel& model, bool includeToggle) {
    std::shared_ptr<MainMenu> menu(new MainMenu());
    AppMenuModel* m = &model;
    GtkMenuBuilder::fill(*menu, model.mainMenu(includeToggle, true), nullptr, [m](const MenuEntry& row) -> Gtk::Menu* {
        return Gtk::manage(new PreferencesMenu(*m, row.submenu));
    });
    activeMainMenu = menu;
    return menu;
}

std::shared_ptr<MainMenu> MainMenu::active() { return activeMainMenu.lock(); }

PreferencesMenu::PreferencesMenu(AppMenuModel& model) { build(model, model.preferencesMenu(true)); }

PreferencesMenu::PreferencesMenu(AppMenuModel& model, const std::vector<MenuEntry>& rows) { build(model, rows); }

void PreferencesMenu::build(AppMenuModel& model, const std::vector<MenuEntry>& rows) {
    AppMenuModel* m = &model;
    GtkMenuBuilder::fill(
        *this, rows,
        [m](const std::string& view) -> Gtk::Widget* {
            if (view != AppMenuModel::kTriggerPlacementView) return nullptr;
            auto* chooser = Gtk::manage(
                new TriggerPlacementMenuView([m](PadTriggerPlace place) { return m->chooseTriggerPlace(place); },
                                             [] {
                                                 // Cancelling the top menu closes the open submenu with it.
                                                 if (auto menu = MainMenu::active()) menu->cancel();
                                             }));
            chooser->setup(m->shownTriggerPlace(), isDarkTheme());
            return chooser;
        },
        nullptr);
}

} // namespace tav
