#pragma once
// What the sidebar's views ask of their owner: the stores they show, the actions they start, the scale they
// are drawn at, the menu they open and the hover text they refresh. SidebarController implements it; the
// views hold only this reference, so none of them includes the controller.
#include <string>

namespace Gtk {
class Widget;
}

namespace tav {

class DataStore;
class GlobalPrefsStore;
class IconStore;
class NotificationStore;
struct SidebarActions;

class SidebarHost {
  public:
    virtual ~SidebarHost() = default;

    virtual DataStore& store() const = 0;
    virtual GlobalPrefsStore& prefs() const = 0;
    virtual NotificationStore& notes() const = 0;
    virtual IconStore& icons() const = 0;
    virtual const SidebarActions& actions() const = 0;
    virtual double scaleRatio() const = 0;
    virtual void updateTooltip(const std::string& workspaceID) = 0;
    // The application menu from a sidebar button, without the slide toggle.
    virtual void showSidebarMainMenu(Gtk::Widget& button) = 0;
    // Set while a menu opened from an icon is up.
    virtual void setSidebarMenuShown(bool shown) = 0;
};

} // namespace tav
