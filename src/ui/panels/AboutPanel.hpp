#pragma once
// The About panel: the standard about dialog with the program's name, version and icon, shown above the pads
// and on every desktop. Made on first use and kept; closing only hides it.
#include "platform/Scheduler.hpp"

#include <memory>

namespace Gtk {
class AboutDialog;
}

namespace tav {

class AboutPanel {
  public:
    // Floating windows plus one, recorded: X11 has only "above".
    static constexpr int kPanelLevel = 4;
    static constexpr int kLastRaiseAttempt = 4;
    static constexpr double kFirstRaiseSeconds = 0.1;
    static constexpr double kRaiseRetrySeconds = 0.2;

    explicit AboutPanel(Scheduler& scheduler);
    ~AboutPanel();
    AboutPanel(const AboutPanel&) = delete;
    AboutPanel& operator=(const AboutPanel&) = delete;

    void show();
    // Puts every shown about dialog of the program above other windows and on all desktops; tries again a
    // little later while none is shown yet, at most five times per request.
    void raise(int attempt);

    // Null until first shown.
    Gtk::AboutDialog* dialog() const { return dialog_.get(); }
    int level() const { return level_; }
    int raiseScans() const { return raiseScans_; }

  private:
    Scheduler& scheduler_;
    std::unique_ptr<Gtk::AboutDialog> dialog_;
    TimerHandle raise_;
    int level_ = 0;
    int raiseScans_ = 0;
};

} // namespace tav
