#pragma once
// One workspace in the sidebar: its service image, a bar along its left edge while its main pad is shown, a
// badge dot, a faded image while the workspace is hibernated and a blue square while its settings panel is
// open. A click switches to the workspace; a click on the focused one, a long press or a right click opens
// its settings panel (the application menu for the index page's icon).
#include "platform/Geometry.hpp"
#include "platform/LifeToken.hpp"
#include "ui/sidebar/SidebarGeometry.hpp"

#include <cairomm/context.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>

#include <memory>
#include <string>

namespace tav {

class SidebarHost;

// Everything one icon draws, bottom to top.
struct SidebarIconDrawModel {
    Size size;
    double iconInset = 0;
    sidebar::IconMetrics metrics;
    bool menuShown = false;
    Glib::RefPtr<Gdk::Pixbuf> icon;
    double iconOpacity = 1;
    sidebar::BadgeColor badge = sidebar::BadgeColor::none;
    bool active = false;
    bool dark = false;
};
void paintSidebarIcon(const Cairo::RefPtr<Cairo::Context>& cr, const SidebarIconDrawModel& m);

class SidebarIconView : public Gtk::DrawingArea {
  public:
    SidebarIconView(SidebarHost& controller, std::string workspaceID);
    ~SidebarIconView() override;

    std::string workspaceID;
    bool disableMenu = false;
    bool isActive() const { return isActive_; }
    bool isMenuShown() const { return isMenuShown_; }

    double iconSize() const { return iconSize_; }
    void setIconSize(double size);
    double iconInset = 0;
    const sidebar::IconMetrics& metrics() const { return metrics_; }

    void observeIcons();
    void updateLayout();
    void showMenu();
    void menuClosed();
    // The list's drag took over the press, or released it.
    void cancelPress();
    void mouseUp(const GdkEvent* event);

    const Glib::RefPtr<Gdk::Pixbuf>& icon() const { return icon_; }
    const Glib::RefPtr<Gdk::Pixbuf>& subIcon() const { return subIcon_; }
    SidebarIconDrawModel drawModel() const;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;

  private:
    void rightMouseDown();
    void applyImage(bool primary, const Glib::RefPtr<Gdk::Pixbuf>& image);

    SidebarHost& controller_;
    bool isActive_ = false;
    bool isMenuShown_ = false;
    double iconSize_ = 0;
    sidebar::IconMetrics metrics_;
    double iconOpacity_ = 1;
    sidebar::BadgeColor badge_ = sidebar::BadgeColor::none;
    Glib::RefPtr<Gdk::Pixbuf> icon_, subIcon_;
    sidebar::IconPress press_;
    sigc::connection longPressTimer_;
    // Image listeners outlive the view; they hold this weakly.
    LifeToken alive_;
};

} // namespace tav
