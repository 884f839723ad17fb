/*
 * Lays out a text entry above a row of two equally wide buttons. The constructor sets up what
 * stays the same, while fill puts in the text, the theme's colours and the click callbacks, so
 * fill has to run before the buttons can report a click.
 */
#include "ui/panels/UserAgentView.hpp"

#include "controls/ThemeHelper.hpp"
#include "platform/Localization.hpp"

namespace tav {

UserAgentView::UserAgentView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
    set_border_width(18);
    userAgentField.set_activates_default(false);
    updateButton.setTitle(localized("Update"));
    cancelButton.setTitle(localized("Cancel"));
    for (FlatButton* button : {&cancelButton, &updateButton}) {
        button->set_size_request(-1, 28);
        // Without the focus, a clicked button leaves the keyboard with the entry.
        button->set_can_focus(false);
        button->setCornerRadius2({6, 6, 6, 6});
        buttons_.pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    }
    buttons_.set_homogeneous(true);
    pack_start(userAgentField, Gtk::PACK_SHRINK);
    pack_end(buttons_, Gtk::PACK_SHRINK);
    show_all();
}

void UserAgentView::fill(const std::string& text, std::function<void()> update, std::function<void()> cancel) {
    userAgentField.set_text(text);
    // This blue stays in use when the theme defines no selection colour.
    Rgba accent{0.2, 0.45, 0.9, 1};
    Gdk::RGBA colour;
    if (get_style_context()->lookup_color("theme_selected_bg_color", colour))
        accent = {colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha()};
    const Rgba textColour = isDarkTheme() ? Rgba::white() : Rgba::black();
    for (FlatButton* button : {&updateButton, &cancelButton}) {
        button->setTextColor(textColour);
        button->setTextActiveColor(textColour);
        button->setButtonColor(accent);
        button->setMomentary(true);
        button->setOn(false);
    }
    // Replaces the callbacks of an earlier fill. Both are called unchecked, so neither may be
    // empty.
    updateButton.onLeftClick = [update = std::move(update)](FlatButton&, GdkEvent*) { update(); };
    cancelButton.onLeftClick = [cancel = std::move(cancel)](FlatButton&, GdkEvent*) { cancel(); };
}

} // namespace tav
