/*
 * Creates the about dialog on the first request and reuses it afterwards. Each request presents it
 * at once, then starts a short run of timed attempts to put it above other windows and on all
 * desktops, ending with the first attempt that finds a visible one.
 */
#include "ui/panels/AboutPanel.hpp"

#include "platform/Resources.hpp"

#include <gdkmm/pixbuf.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/main.h>

namespace tav {

AboutPanel::AboutPanel(Scheduler& scheduler) : scheduler_(scheduler) {}

// The pending timer captures this object and must not fire after it is gone.
AboutPanel::~AboutPanel() { raise_.cancel(); }

void AboutPanel::show() {
    if (!dialog_) {
        dialog_ = std::make_unique<Gtk::AboutDialog>();
        dialog_->set_program_name("Tavloren");
        dialog_->set_version(TAV_VERSION);
        dialog_->set_comments("Web services in panels that slide in from the screen's edge.");
        try {
            dialog_->set_logo(Gdk::Pixbuf::create_from_file(resources::path("images/AppIcon.png"), 128, 128));
        } catch (const Glib::Error&) {
            // The panel still shows without the picture.
        }
        dialog_->signal_response().connect([this](int) { dialog_->hide(); });
    }
    // Brought to the front with the time of the user's click, so the window manager gives it focus.
    dialog_->present(gtk_get_current_event_time());
    // A repeated request drops the old run of attempts and starts again from zero.
    raise_.cancel();
    raise_ = scheduler_.schedule(kFirstRaiseSeconds, [this] { raise(0); });
}

void AboutPanel::raise(int attempt) {
    // Attempts 0 to 4 scan at about 0.1, 0.3, 0.5, 0.7 and 0.9 seconds; attempt 5 stops here
    // without scanning.
    if (attempt > kLastRaiseAttempt) return;
    ++raiseScans_;
    bool matched = false;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        auto* about = dynamic_cast<Gtk::AboutDialog*>(window);
        if (!about || !about->get_visible()) continue;
        about->set_keep_above(true);
        about->stick();
        level_ = kPanelLevel;
        matched = true;
    }
    if (matched) return;
    raise_ = scheduler_.schedule(kRaiseRetrySeconds, [this, attempt] { raise(attempt + 1); });
}

} // namespace tav
