#pragma once
// Alerts as GTK message dialogs with the program's icon, above other windows, answered through their response.
#include "ui/AlertPresenter.hpp"

#include <memory>
#include <vector>

namespace Gtk {
class MessageDialog;
}

namespace tav {

class GtkAlertPresenter final : public AlertPresenter {
  public:
    GtkAlertPresenter();
    ~GtkAlertPresenter() override;
    GtkAlertPresenter(const GtkAlertPresenter&) = delete;
    GtkAlertPresenter& operator=(const GtkAlertPresenter&) = delete;

    void show(const Alert& alert, Answered answered) override;
    std::size_t openCount() const { return open_.size(); }

  private:
    std::vector<std::unique_ptr<Gtk::MessageDialog>> open_;
};

} // namespace tav
