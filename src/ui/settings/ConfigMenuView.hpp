#pragma once
// The content of the workspace settings panel: the workspace's icon, title and subtitle and every
// per-workspace control, filled again from the model each time the panel opens. Actions that change the
// workspace as a whole close the panel; switches of one preference leave it open.
#include "controls/buttons/FlatButton.hpp"
#include "platform/LifeToken.hpp"
#include "ui/settings/ConfigMenuModel.hpp"
#include "ui/settings/ConfigMenuWindowView.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>

namespace tav {

class DataStore;
class IconStore;

class ConfigMenuView final : public Gtk::Box {
  public:
    struct Parts {
        DataStore& store;
        ConfigMenuSeams seams;
        IconStore& icons;
        ConfigMenuModel::Tooltip tooltip;
    };

    // The click-outside watch stays held this long after the panel's menu has closed.
    static constexpr double menuClosingPauseSeconds = 0.5;

    explicit ConfigMenuView(Parts parts);
    ~ConfigMenuView() override;

    // Where the panel's closing and its own menu are reported.
    void setEvents(ConfigMenuWindowEvents* events) { events_ = events; }

    void setup(const std::string& workspaceID);

    Gtk::Image padIcon;
    Gtk::Label padTitle;
    Gtk::Label padSubtitle;
    Gtk::Button padTitleButton;
    FlatButton removePadButton;
    FlatButton offloadPadButton;
    FlatButton privateModePadBuddon;
    FlatButton playSoundSwitch;
    FlatButton liveNotificationSwitch;
    FlatButton mobileModeSwitch;
    FlatButton autoRefreshSwitch;
    Gtk::Box controlButtonsView;
    FlatButton goRootButton;
    FlatButton goBackButton;
    FlatButton goForwardButton;
    FlatButton refreshButton;
    FlatButton openExtButton;
    FlatButton notificationButton;
    FlatButton preferencesButton;
    FlatButton setupKeyboardShortcutButton;

  private:
    void apply(const ConfigMenuEffect& effect);
    void showWorkspacePreferencesMenu();
    // In root coordinates (y down).
    Rect preferencesButtonOnScreen();

    Parts parts_;
    ConfigMenuModel model_;
    ConfigMenuWindowEvents* events_ = nullptr;
    Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 10};
    Gtk::Box titles_{Gtk::ORIENTATION_VERTICAL, 2};
    Gtk::Box switches_{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::Box footer_{Gtk::ORIENTATION_HORIZONTAL, 6};
    // Closures of menus and idles test it, so none runs into a destroyed view.
    LifeToken alive_;
};

} // namespace tav
