/*
 * Shows an alert as a non-modal message dialog and hands the chosen button's index to the
 * callback. Each dialog belongs to open_ from before it is presented until an idle after its
 * response, so several can be open together.
 */
#include "ui/GtkAlertPresenter.hpp"

#include "platform/Resources.hpp"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include <algorithm>

namespace tav {

GtkAlertPresenter::GtkAlertPresenter() = default;
GtkAlertPresenter::~GtkAlertPresenter() = default;

void GtkAlertPresenter::show(const Alert& alert, Answered answered) {
    auto dialog =
        std::make_unique<Gtk::MessageDialog>(alert.message, false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_NONE, false);
    dialog->set_secondary_text(alert.informative);
    // Button indexes serve as response ids. Closing the window gives GTK's negative delete-event
    // id instead, which the handler below turns into -1.
    for (std::size_t i = 0; i < alert.buttons.size(); ++i)
        dialog->add_button(alert.buttons[i], int(i));
    if (!alert.buttons.empty()) dialog->set_default_response(0);
    try {
        dialog->set_icon_from_file(resources::path("images/AppIcon.png"));
    } catch (const Glib::Error&) {
        // The alert still shows without the icon.
    }
    dialog->set_keep_above(true);
    // Moving the dialog into open_ changes only its owner, so this pointer stays valid.
    Gtk::MessageDialog* raw = dialog.get();
    raw->signal_response().connect([this, raw, answered = std::move(answered)](int response) {
        raw->hide();
        // The dialog goes on the next turn: its own signal is still running.
        Glib::signal_idle().connect_once(
            [this, raw] { std::erase_if(open_, [raw](const auto& open) { return open.get() == raw; }); });
        if (answered) answered(response >= 0 ? response : -1);
    });
    open_.push_back(std::move(dialog));
    raw->present();
}

} // namespace tav
