#include "web/downloads/NativeSavePanel.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/dialog.h>

namespace tav {

namespace {

std::string startFolder() {
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR)) return downloads;
    return g_get_home_dir();
}

} // namespace

void NativeSavePanel::run(const std::string& proposedName, GtkWindow* parent, Answer answer) {
    auto panel = Gtk::FileChooserNative::create("", Gtk::FILE_CHOOSER_ACTION_SAVE);
    // Held until the answer: the pad may close while the panel is open.
    auto heldParent = GRef<GtkWindow>::retain(parent);
    if (parent) {
        gtk_native_dialog_set_transient_for(GTK_NATIVE_DIALOG(panel->gobj()), parent);
        // The informational attention request: the pad's window asks to be looked at.
        gtk_window_set_urgency_hint(parent, TRUE);
    }
    panel->set_modal(true);
    panel->set_create_folders(true);
    panel->set_do_overwrite_confirmation(true);
    panel->set_current_folder(startFolder());
    panel->set_current_name(proposedName);
    // The panel is the one open at a time (the manager refuses others), so one slot keeps it alive.
    open_ = panel;
    panel->signal_response().connect([this, heldParent, answer](int response) mutable {
        GtkWindow* parent = heldParent.get();
        std::optional<std::string> path;
        if (response == Gtk::RESPONSE_ACCEPT) {
            const std::string chosen = open_->get_filename();
            if (!chosen.empty()) path = chosen;
        }
        if (parent) {
            gtk_window_set_urgency_hint(parent, FALSE);
            heldParent.reset();
        }
        auto closing = open_;
        open_.reset();
        answer(path);
    });
    panel->show();
}

} // namespace tav
