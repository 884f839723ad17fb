#include "app/PadMenuPopups.hpp"

#include "app/AppMenus.hpp"
#include "controls/MenuPopup.hpp"
#include "controls/ThemeHelper.hpp"
#include "platform/OutsideClickPause.hpp"
#include "ui/menus/SliderMenuItem.hpp"
#include "ui/sidebar/SidebarController.hpp"

#include <glibmm/main.h>
#include <gtkmm/menu.h>

namespace tav {

PadMenuPopups::PadMenuPopups(Gtk::Menu& padMenu, OutsideClickPause& clicks, SidebarController& sidebar,
                             MainMenu mainMenu)
    : padMenu_(padMenu), clicks_(clicks), sidebar_(sidebar), mainMenu_(std::move(mainMenu)) {
    for (auto* child : padMenu_.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item) continue;
        const int tag = GPOINTER_TO_INT(item->get_data("tag"));
        item->signal_activate().connect([this, tag] {
            if (!bound_) return;
            const PadMenuBinding binding = *bound_;
            const std::function<void()> action = tag == 1   ? binding.back
                                                 : tag == 2 ? binding.forward
                                                 : tag == 3 ? binding.reload
                                                 : tag == 6 ? binding.close
                                                            : nullptr;
            if (action) action();
        });
    }
    // GTK closes the menu before the chosen item runs, so the binding is dropped one turn later.
    padMenu_.signal_deactivate().connect([this] {
        clicks_.pause(AppMenus::closingPauseSeconds);
        unbindLater_.disconnect();
        unbindLater_ = Glib::signal_idle().connect([this, closing = bound_] {
            if (bound_ == closing) unbindPadMenu();
            return false;
        });
    });
}

PadMenuPopups::~PadMenuPopups() { unbindLater_.disconnect(); }

namespace {
Gtk::MenuItem* itemTagged(Gtk::Menu& menu, int tag) {
    for (auto* child : menu.get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && GPOINTER_TO_INT(item->get_data("tag")) == tag)
            return item;
    return nullptr;
}

SliderMenuItem* opacitySlider(Gtk::Menu& menu) {
    auto* item = itemTagged(menu, 4);
    auto* submenu = item ? item->get_submenu() : nullptr;
    if (!submenu) return nullptr;
    const auto children = submenu->get_children();
    return children.empty() ? nullptr : dynamic_cast<SliderMenuItem*>(children.front());
}
} // namespace

void PadMenuPopups::popUpPadMenu(PadMenuBinding binding) {
    bound_ = std::make_shared<PadMenuBinding>(std::move(binding));
    if (auto* back = itemTagged(padMenu_, 1)) back->set_sensitive(bound_->back && bound_->canGoBack);
    if (auto* forward = itemTagged(padMenu_, 2)) forward->set_sensitive(bound_->forward && bound_->canGoForward);
    if (auto* slider = opacitySlider(padMenu_)) {
        slider->setValueSilently(bound_->alpha);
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
        unbindPadMenu();
        clicks_.resume(0);
    }
}

void PadMenuPopups::unbindPadMenu() {
    bound_.reset();
    if (auto* slider = opacitySlider(padMenu_)) slider->onSliderValueChange = nullptr;
}

void PadMenuPopups::showPadMainMenu(bool) {
    sidebar_.sidebarMenuShown = true;
    mainMenu_([this] { sidebar_.sidebarMenuShown = false; });
}

bool PadMenuPopups::sidebarMenuShown() const { return sidebar_.sidebarMenuShown; }

} // namespace tav
