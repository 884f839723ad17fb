#include "web/dialogs/GtkPageDialogs.hpp"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <algorithm>

namespace tav {

namespace {

Gtk::MessageType messageTypeFor(const PageDialogContent& content) {
    switch (content.kind) {
    case PageDialogKind::alert:
        return Gtk::MESSAGE_INFO;
    case PageDialogKind::confirm:
    case PageDialogKind::prompt:
        return Gtk::MESSAGE_WARNING;
    case PageDialogKind::beforeUnload:
    case PageDialogKind::credentials:
        return Gtk::MESSAGE_QUESTION;
    }
    return Gtk::MESSAGE_OTHER;
}

Gtk::Entry* addEntry(Gtk::Box& area, const std::string& text, const std::string& placeholder, bool visible) {
    auto* entry = Gtk::manage(new Gtk::Entry());
    entry->set_size_request(200, 24);
    entry->set_text(text);
    entry->set_placeholder_text(placeholder);
    entry->set_visibility(visible);
    entry->set_activates_default(true);
    area.pack_start(*entry, Gtk::PACK_SHRINK);
    return entry;
}

} // namespace

void GtkPageDialogs::present(const PageDialogContent& content, const Glib::RefPtr<Gdk::Pixbuf>& icon, GtkWindow* parent,
                             Answer answer) {
    auto dialog = std::make_unique<Gtk::MessageDialog>(content.messageText, false, messageTypeFor(content),
                                                       Gtk::BUTTONS_NONE, true);
    if (parent) gtk_window_set_transient_for(GTK_WINDOW(dialog->gobj()), parent);
    dialog->set_secondary_text(content.informativeText, false);
    if (icon) {
        auto* image = Gtk::manage(new Gtk::Image(icon->scale_simple(48, 48, Gdk::INTERP_BILINEAR)));
        image->show();
        dialog->set_image(*image);
    }
    for (std::size_t i = 0; i < content.buttons.size(); ++i) {
        auto* button = dialog->add_button(content.buttons[i], i == 0 ? Gtk::RESPONSE_ACCEPT : Gtk::RESPONSE_CANCEL);
        button->set_use_underline(false);
    }
    dialog->set_default_response(Gtk::RESPONSE_ACCEPT);

    Gtk::Box& area = *dialog->get_message_area();
    Gtk::Entry* textEntry = nullptr;
    Gtk::Entry* passwordEntry = nullptr;
    if (content.textField) textEntry = addEntry(area, content.text, "", true);
    if (content.kind == PageDialogKind::credentials) {
        auto* host = Gtk::manage(new Gtk::Label(content.hostLine));
        host->set_use_markup(false);
        host->set_xalign(0);
        area.pack_start(*host, Gtk::PACK_SHRINK);
        textEntry = addEntry(area, content.user, content.userPlaceholder, true);
        passwordEntry = addEntry(area, content.password, content.passwordPlaceholder, false);
    }
    area.show_all();

    Gtk::MessageDialog* shown = dialog.get();
    auto answered = std::make_shared<bool>(false);
    shown->signal_response().connect([this, shown, textEntry, passwordEntry, answer, answered](int response) {
        if (*answered) return;
        *answered = true;
        Reply reply;
        reply.accepted = response == Gtk::RESPONSE_ACCEPT;
        if (textEntry) reply.text = textEntry->get_text();
        if (passwordEntry) reply.password = passwordEntry->get_text();
        shown->hide();
        // Dropped after the signal has returned: the dialog is still emitting it.
        Glib::signal_idle().connect_once(
            [this, shown] { std::erase_if(open_, [shown](const auto& held) { return held.get() == shown; }); });
        answer(reply);
    });
    open_.push_back(std::move(dialog));
    shown->present();
}

} // namespace tav
