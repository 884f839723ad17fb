/*
 * Keeps one shared context menu and points it at whichever pad pops it up. Each pop-up stores its
 * callbacks in a fresh binding, sets the items and the opacity slider from it, and pauses
 * outside-click handling. Choosing an item runs the matching callback of the current binding;
 * closing shortens the pause and drops the binding on a later idle turn. The application menu
 * takes a separate path, tracked only by a flag on the sidebar.
 */
#include "app/PadMenuPopups.hpp"

#include "app/AppMenus.hpp"
#include "controls/MenuPopup.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"
#include "platform/OutsideClickPause.hpp"
#include "ui/menus/SliderMenuItem.hpp"
#include "ui/sidebar/SidebarController.hpp"

#include <glibmm/main.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tav {

namespace {
// The tag is a small integer stored in the pointer itself. An item without one reads as 0, which
// no Item value uses.
int tagOf(Gtk::Widget& item) { return GPOINTER_TO_INT(item.get_data("tag")); }
} // namespace

std::unique_ptr<Gtk::Menu> PadMenuPopups::makePadMenu() {
    auto menu = std::make_unique<Gtk::Menu>();
    const std::pair<Item, const char*> items[] = {{Item::back, "Back"},
                                                  {Item::forward, "Forward"},
                                                  {Item::reload, "Reload"},
                                                  {Item::opacity, "Opacity"},
                                                  {Item::close, "Close"}};
    for (const auto& [tag, title] : items) {
        // Managed, so the menu owns its items and frees them with itself.
        auto* item = Gtk::manage(new Gtk::MenuItem(localized(title)));
        item->set_data("tag", GINT_TO_POINTER(int(tag)));
        menu->append(*item);
    }
    menu->show_all();
    return menu;
}

// Matches by tag because titles are localized; null when no item carries it.
Gtk::MenuItem* PadMenuPopups::item(Gtk::Menu& menu, Item which) {
    for (auto* child : menu.get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && tagOf(*item) == int(which)) return item;
    return nullptr;
}

PadMenuPopups::PadMenuPopups(Gtk::Menu& padMenu, OutsideClickPause& clicks, SidebarController& sidebar,
                             MainMenu mainMenu)
    : padMenu_(padMenu),
      clicks_(clicks),
      sidebar_(sidebar),
      mainMenu_(std::move(mainMenu)) {
    for (auto* child : padMenu_.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item) continue;
        const Item tag = Item(tagOf(*item));
        item->signal_activate().connect([this, tag] {
            if (!bound_) return;
            // A copy, so the callbacks outlive the call even if running one pops the menu up again
            // or drops the binding.
            const PadMenuBinding binding = *bound_;
            // Opacity falls through to null: its slider reports values by its own callback.
            const std::function<void()> action = tag == Item::back      ? binding.back
                                                 : tag == Item::forward ? binding.forward
                                                 : tag == Item::reload  ? binding.reload
                                                 : tag == Item::close   ? binding.close
                                                                        : nullptr;
            if (action) action();
        });
    }
    // GTK closes the menu before the chosen item runs, so the binding is dropped one turn later.
    padMenu_.signal_deactivate().connect([this] {
        clicks_.pause(AppMenus::closingPauseSeconds);
        unbindLater_.disconnect();
        // Captures the binding being closed. If pad B pops the menu up before this turn runs for
        // pad A, bound_ is already B's and is left alone. Returning false makes the handler run
        // once.
        unbindLater_ = Glib::signal_idle().connect([this, closing = bound_] {
            if (bound_ == closing) unbindPadMenu();
            return false;
        });
    });
}

// The pending idle handler captures this object and must not run after it is gone.
PadMenuPopups::~PadMenuPopups() { unbindLater_.disconnect(); }

namespace {
// Null until the opacity item has a submenu whose first child is a slider, so callers have to
// check.
SliderMenuItem* opacitySlider(Gtk::Menu& menu) {
    auto* item = PadMenuPopups::item(menu, PadMenuPopups::Item::opacity);
    auto* submenu = item ? item->get_submenu() : nullptr;
    if (!submenu) return nullptr;
    const auto children = submenu->get_children();
    return children.empty() ? nullptr : dynamic_cast<SliderMenuItem*>(children.front());
}
} // namespace

void PadMenuPopups::popUpPadMenu(PadMenuBinding binding) {
    // A new object for each pop-up, even for the same pad: comparing pointers then tells one
    // pop-up from the next.
    bound_ = std::make_shared<PadMenuBinding>(std::move(binding));
    // Needs both a callback and history to go to; having just one leaves the item greyed out.
    if (auto* back = item(padMenu_, Item::back)) back->set_sensitive(bound_->back && bound_->canGoBack);
    if (auto* forward = item(padMenu_, Item::forward)) forward->set_sensitive(bound_->forward && bound_->canGoForward);
    if (auto* slider = opacitySlider(padMenu_)) {
        slider->setValueSilently(bound_->alpha);
        // The captured binding keeps a late slider change from reaching a pad whose pop-up is
        // over.
        slider->onSliderValueChange = [this, bound = bound_](SliderMenuItem&, double value) {
            if (bound_ == bound && bound->setAlpha) bound->setAlpha(value);
        };
    }
    // A click on the menu is a click outside the pads: keep it from sliding them out.
    clicks_.pause(-1);
    MenuPopup::applyLook(padMenu_, isDarkTheme());
    padMenu_.popup_at_pointer(nullptr);
    // A menu that could not show (no pointer grab) never closes either.
    if (!padMenu_.get_visible()) {
        // No deactivate signal will come to do this, so the binding and the pause are undone at
        // once.
        unbindPadMenu();
        clicks_.resume(0);
    }
}

void PadMenuPopups::unbindPadMenu() {
    bound_.reset();
    if (auto* slider = opacitySlider(padMenu_)) slider->onSliderValueChange = nullptr;
}

void PadMenuPopups::showPadMainMenu(bool) {
    // Raised before the menu is asked for, so a `closed` that runs straight away still leaves it
    // false.
    sidebar_.sidebarMenuShown = true;
    mainMenu_([this] { sidebar_.sidebarMenuShown = false; });
}

bool PadMenuPopups::sidebarMenuShown() const { return sidebar_.sidebarMenuShown; }

} // namespace tav
