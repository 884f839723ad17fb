#pragma once
// The panel listing a workspace's notifications beside its main pad: a header with a clear button above a
// scrolling column of cards. It slides in from past the pad's right edge and back out when emptied.
#include "controls/Animator.hpp"
#include "platform/Geometry.hpp"
#include "ui/notifications/NotificationCollectionView.hpp"
#include "ui/notifications/NotificationsHeader.hpp"
#include "ui/notifications/NotificationsListView.hpp"
#include "ui/notifications/NotificationsScrollView.hpp"

#include <gtkmm/box.h>
#include <gtkmm/window.h>

namespace tav {

class IconStore;
class NotificationsWindowController;

class NotificationsWindow final : public Gtk::Window, public NotificationsListView {
  public:
    NotificationsWindow(NotificationsWindowController& controller, IconStore& icons);
    ~NotificationsWindow() override { slide_.cancel(); }

    // `parentFrame` in screen space; shows the panel inside its right edge with the current cards.
    void showBeside(const Rect& parentFrame);
    void slideOut();
    bool windowOut() const { return windowOut_; }

    // NotificationsListView
    void insertTop() override;
    void removeAt(std::size_t index) override;
    void removeAll() override;

    NotificationsHeader notesHeader;
    NotificationsScrollView notesScrollView;
    NotificationCollectionView notesCollectionView;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    void fill(NotificationItem& item);
    void refit();

    NotificationsWindowController& controller_;
    IconStore& icons_;
    Gtk::Box bkgView{Gtk::ORIENTATION_VERTICAL};
    Rect parentFrame_;
    bool windowOut_ = true;
    AnimationHandle slide_;
};

} // namespace tav
