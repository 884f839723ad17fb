#pragma once
// The sidebar: the column of workspace icons in the main pad's side strip, with its hide button, pin and
// gear. SidebarGeometry holds its decisions without a display; the views draw and take the clicks and reach
// their owner only through SidebarHost, which this controller implements; SidebarActions is what the sidebar
// asks of the rest of the program.
//
// The one owner of the sidebar: moves it into the side strip of the main pad being shown, keeps the icon
// count, shrinks the column to fit the window, stores a dragged icon's new place and sets the hover text.
#include "platform/SetOnce.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarHost.hpp"
#include "ui/sidebar/SidebarView.hpp"

#include <glibmm/main.h>

#include <functional>
#include <memory>
#include <string>

namespace tav {

class DataStore;
class GlobalPrefsStore;
class IconStore;
class NotificationStore;
class Pad;

class SidebarController final : public SidebarHost {
  public:
    struct Services {
        DataStore& store;
        GlobalPrefsStore& prefs;
        NotificationStore& notes;
        IconStore& icons;
        // The recipe's tooltip for a workspace: funcGenTooltip of its domain's recipe, given its main pad's title.
        std::function<std::string(const std::string& workspaceID)> recipeTooltip;
    };

    explicit SidebarController(Services services);
    ~SidebarController() override;
    SidebarController(const SidebarController&) = delete;
    SidebarController& operator=(const SidebarController&) = delete;

    // Drops the sidebar view while GTK still runs; a later attach makes it again.
    void shutdown();

    // Its owners are made after it (they draw it again): given once, before it is shown.
    void setActions(SidebarActions actions) { actions_.set(actions); }
    const SidebarActions& actions() const override { return *actions_; }

    bool sidebarMenuShown = false;
    bool sidebarShown = false;
    SidebarView* sidebar() const { return sidebar_.get(); }
    int iconsCount() const { return iconsCount_; }
    double scaleRatio() const override { return scaleRatio_; }
    const std::string& currPadID() const { return currPadID_; }

    // Called by the main pad controller each time it shows or slides in.
    void attach(const std::string& padID, Pad& pad);
    void refreshIcons();
    void reload();
    void updateScale();
    void updateTooltip(const std::string& workspaceID) override;
    void moveWorkspaceGroup(Gtk::Widget& view, std::size_t from, std::size_t to);
    // The application menu from a sidebar button, without the slide toggle; an open settings panel goes at once.
    void showSidebarMainMenu(Gtk::Widget& button) override;
    void setSidebarMenuShown(bool shown) override { sidebarMenuShown = shown; }

    DataStore& store() const override { return services_.store; }
    GlobalPrefsStore& prefs() const override { return services_.prefs; }
    NotificationStore& notes() const override { return services_.notes; }
    IconStore& icons() const override { return services_.icons; }

  private:
    void recount();
    void setStripWidth(Pad& pad);
    void watchStrip(Gtk::Widget* strip);
    static void stripDestroyed(GtkWidget* strip, gpointer self);

    Services services_;
    SetOnce<SidebarActions> actions_;
    std::unique_ptr<SidebarView> sidebar_;
    int iconsCount_ = 0;
    double scaleRatio_ = 1.0;
    std::string currPadID_;
    Pad* attachedPad_ = nullptr;
    sigc::connection resizeObserver_;
    sigc::connection pendingReload_;
    GtkWidget* watchedStrip_ = nullptr;
    gulong stripDestroyId_ = 0;
};

} // namespace tav
