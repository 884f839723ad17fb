#include "ui/menus/TriggerPlacementMenuView.hpp"

#include "platform/Localization.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace tav {

TriggerPlacementMenuView::TriggerPlacementMenuView(std::function<bool(PadTriggerPlace)> choose,
                                                   std::function<void()> closeMenu)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      choose_(std::move(choose)),
      closeMenu_(std::move(closeMenu)) {
    set_size_request(kWidth, kHeight);
    set_homogeneous(true);
    set_margin_start(8);
    set_margin_end(8);
    set_margin_top(8);
    set_margin_bottom(8);
    edgeModeButton.set_label(localized("Edge"));
    cornerModeButton.set_label(localized("Corner"));
    for (Gtk::ToggleButton* button : {&edgeModeButton, &cornerModeButton}) {
        button->set_relief(Gtk::RELIEF_NONE);
        button->set_focus_on_click(false);
        pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    }
    edgeClicked_ = edgeModeButton.signal_clicked().connect([this] { chooseEdge(); });
    cornerClicked_ = cornerModeButton.signal_clicked().connect([this] { chooseCorner(); });
    show_all();
}

void TriggerPlacementMenuView::setup(PadTriggerPlace shown, bool dark) {
    // The chosen place's button in gray (dark gray in the dark look), the titles white or black in both states.
    const std::string text = dark ? "white" : "black";
    const std::string active = dark ? "rgb(85, 85, 85)" : "rgb(170, 170, 170)";
    auto css = Gtk::CssProvider::create();
    css->load_from_data("button { background-image: none; background-color: transparent; border-color: transparent; "
                        "box-shadow: none; text-shadow: none; color: " +
                        text + "; } button:checked { background-color: " + active + "; color: " + text +
                        "; } button label { color: " + text + "; }");
    for (Gtk::ToggleButton* button : {&edgeModeButton, &cornerModeButton}) {
        button->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        if (Gtk::Widget* label = button->get_child())
            label->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    show(shown);
}

void TriggerPlacementMenuView::show(PadTriggerPlace place) {
    shown_ = place;
    // A toggle button flips itself on a click; the state shown is ours alone.
    edgeClicked_.block();
    cornerClicked_.block();
    edgeModeButton.set_active(place == PadTriggerPlace::Edge);
    cornerModeButton.set_active(place == PadTriggerPlace::Corner);
    edgeClicked_.unblock();
    cornerClicked_.unblock();
}

void TriggerPlacementMenuView::choose(PadTriggerPlace place) {
    if (!choose_ || !choose_(place)) {
        show(shown_);
        return;
    }
    show(place);
    if (closeMenu_) closeMenu_();
}

} // namespace tav
