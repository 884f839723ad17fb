#pragma once
// The desktop's own save dialog (through the portal where one runs), modal for the pad's window, opened in
// the user's download folder; it asks before it lets the user pick a file that exists.
#include "web/downloads/SavePanel.hpp"

#include <gtkmm/filechoosernative.h>

namespace tav {

class NativeSavePanel final : public SavePanel {
  public:
    void run(const std::string& proposedName, GtkWindow* parent, Answer answer) override;

  private:
    Glib::RefPtr<Gtk::FileChooserNative> open_;
};

} // namespace tav
