#pragma once
// Page questions as modal GTK message dialogs standing over the pad's window while it is shown, answered from
// their response signal. Page text is always plain text, never markup.
#include "platform/LifeToken.hpp"
#include "web/dialogs/PageDialogPresenter.hpp"

#include <gtkmm/messagedialog.h>

#include <memory>
#include <vector>

namespace tav {

class GtkPageDialogs final : public PageDialogPresenter {
  public:
    // Shown by a question that brings no icon of its own.
    explicit GtkPageDialogs(Glib::RefPtr<Gdk::Pixbuf> applicationIcon);
    Withdraw present(const PageDialogContent& content, const Glib::RefPtr<Gdk::Pixbuf>& icon, GtkWindow* parent,
                     Answer answer) override;

  private:
    Glib::RefPtr<Gdk::Pixbuf> applicationIcon_;
    std::vector<std::unique_ptr<Gtk::MessageDialog>> open_;
    // A pad closed as the program quits answers its dialog after this is gone.
    LifeToken alive_;
};

} // namespace tav
