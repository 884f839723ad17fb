/*
 * Draws one workspace icon and turns pointer input into a workspace switch or a menu. updateLayout
 * and applyImage copy store state and pictures into fields and queue a redraw; on_draw then
 * snapshots those fields into a model, which a free function paints without touching the view. A
 * primary press feeds the press state and arms a timer; motion, release, a broken grab or the
 * timer decides how it ends. Callbacks that may run after the view is gone hold a watch on its
 * life token and check it first.
 */
#include "ui/sidebar/SidebarIconView.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/ThemeHelper.hpp"
#include "pads/MainPadActions.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/NotificationStore.hpp"
#include "ui/sidebar/SettingsPanel.hpp"
#include "ui/sidebar/SidebarActions.hpp"
#include "ui/sidebar/SidebarHost.hpp"
#include "ui/sidebar/SidebarMainMenu.hpp"

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <cmath>

namespace tav {

void paintSidebarIcon(const Cairo::RefPtr<Cairo::Context>& cr, const SidebarIconDrawModel& m) {
    const double W = m.size.width, H = m.size.height;
    // The icon's geometry is y-up from its bottom edge; cairo is y-down.
    auto flip = [H](Rect r) { return Rect{r.x, H - r.y - r.height, r.width, r.height}; };
    cr->save();
    if (m.menuShown) {
        cr->set_source_rgba(0, 0.478, 1, 0.5);
        cr->rectangle(0, 0, W, H);
        cr->fill();
    }
    // An empty picture is skipped, since the scale below divides by its width and height.
    if (m.icon && m.icon->get_width() > 0 && m.icon->get_height() > 0) {
        if (auto f = sidebar::fittedImageFrame({double(m.icon->get_width()), double(m.icon->get_height())}, m.size,
                                               m.iconInset)) {
            const Rect r = flip(*f);
            cr->save();
            // Clip to the fitted frame, then scale the picture's own pixels onto it: 64 pixels
            // across a frame 32 wide gives a factor of 0.5.
            cr->rectangle(r.x, r.y, r.width, r.height);
            cr->clip();
            cr->translate(r.x, r.y);
            cr->scale(r.width / m.icon->get_width(), r.height / m.icon->get_height());
            gdk_cairo_set_source_pixbuf(cr->cobj(), m.icon->gobj(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_GOOD);
            cr->paint_with_alpha(m.iconOpacity);
            cr->restore();
        }
    }
    if (m.badge != sidebar::BadgeColor::none) {
        const Rect r = flip(sidebar::badgeRect(W, m.metrics));
        const auto c = sidebar::badgeComponents(m.badge);
        // A unit circle under this matrix becomes an ellipse filling the badge's rectangle.
        // Cairo's restore does not drop the current path, so the fill below still has it.
        cr->save();
        cr->translate(r.x + r.width / 2, r.y + r.height / 2);
        cr->scale(r.width / 2, r.height / 2);
        cr->arc(0, 0, 1, 0, 2 * M_PI);
        cr->restore();
        cr->set_source_rgba(c[0], c[1], c[2], c[3]);
        cr->fill();
    }
    if (m.active) {
        // The corner radius is two thirds of the bar's width: 3 wide gives 2.
        const double w = m.metrics.highlighterWidth, h = H, r = w / 1.5;
        roundedRectPath(cr, Rect{0, 0, w, h}, std::nullopt, r, std::nullopt, r);
        // Near white on the dark theme, near black on the light one.
        const double g = m.dark ? 0.9 : 0.1;
        cr->set_source_rgba(g, g, g, 0.55);
        cr->fill();
    }
    cr->restore();
}

SidebarIconView::SidebarIconView(SidebarHost& controller, std::string id)
    : workspaceID(std::move(id)),
      controller_(controller) {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::ENTER_NOTIFY_MASK |
               Gdk::LEAVE_NOTIFY_MASK);
    // A placeholder height; updateLayout replaces it with a square of the icon size.
    set_size_request(-1, 50);
    // After a broken grab the release may never arrive, so the press is dropped and its long press
    // with it.
    signal_grab_broken_event().connect(
        [this](GdkEventGrabBroken*) {
            cancelPress();
            return false;
        },
        false);
}

// The timer belongs to the main loop and would otherwise stay there after the view is gone.
SidebarIconView::~SidebarIconView() { longPressTimer_.disconnect(); }

// Stores the size only. The widget asks for its new space in the next updateLayout, so call that
// afterwards.
void SidebarIconView::setIconSize(double size) {
    iconSize_ = size;
    metrics_ = sidebar::iconMetrics(size);
}

void SidebarIconView::observeIcons() {
    const LifeToken::Watch alive = alive_.watch();
    observeWorkspaceIcons(controller_.icons(), workspaceID, alive, [this, alive](IconRole role, const IconPicture& p) {
        if (alive.ended()) return;
        applyImage(role == IconRole::Primary, p);
    });
}

void SidebarIconView::applyImage(bool primary, const Glib::RefPtr<Gdk::Pixbuf>& image) {
    auto& field = primary ? icon_ : subIcon_;
    // The same picture delivered again costs no redraw.
    if (field == image) return;
    field = image;
    // The secondary image is held (its subscription starts its loading) but shows nothing over the primary.
    queue_draw();
}

// Reads everything the icon shows, apart from its pictures, afresh from the controller. Nothing
// here subscribes to changes, so callers run it after one.
void SidebarIconView::updateLayout() {
    isActive_ = controller_.actions().mainPads.isMainPadShown(workspaceID);
    set_size_request(int(std::round(iconSize_)), int(std::round(iconSize_)));
    const auto& store = controller_.store();
    const auto main = store.mainPad(workspaceID);
    // A missing main pad, or one with no offloaded value, counts as awake and is drawn at full
    // strength.
    iconOpacity_ = main && main->offloaded.value_or(false) ? 0.3 : 1.0;
    // Stays empty when the workspace has no runtime info; the unread count is passed along either
    // way.
    std::optional<std::int64_t> runtime;
    const auto& infos = store.workspaceRuntimeInfos();
    if (auto it = infos.find(workspaceID); it != infos.end()) runtime = it->second.badge;
    badge_ = sidebar::badgeColor(runtime, controller_.notes().unreadCount(workspaceID));
    queue_draw();
}

SidebarIconDrawModel SidebarIconView::drawModel() const {
    SidebarIconDrawModel m;
    // The size actually given, which may differ from the one requested.
    m.size = {double(get_allocated_width()), double(get_allocated_height())};
    m.iconInset = iconInset;
    m.metrics = metrics_;
    m.menuShown = isMenuShown_;
    m.icon = icon_;
    m.iconOpacity = iconOpacity_;
    m.badge = badge_;
    m.active = isActive_;
    m.dark = isDarkTheme();
    return m;
}

bool SidebarIconView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    paintSidebarIcon(cr, drawModel());
    return true;
}

void SidebarIconView::cancelPress() {
    press_.cancel();
    longPressTimer_.disconnect();
}

// GDK reports a double click as an extra event after the ordinary presses, so swallowing that one
// loses no press.
bool SidebarIconView::on_button_press_event(GdkEventButton* event) {
    // Presses never reach the side strip below: it would start a window drag or a long press of its own.
    if (event->type != GDK_BUTTON_PRESS) return true;
    if (event->button == 3) {
        rightMouseDown();
        return true;
    }
    if (event->button != 1) return true;
    const auto state = GdkModifierType(event->state);
    std::uint32_t flags = ModifierFlags::macFlags(ModifierFlags::carbonMask(state));
    if (state & GDK_LOCK_MASK) flags |= ModifierFlags::kCapsLock;
    // The press state may read a primary press with modifiers as a right click; then no long press
    // is armed.
    if (press_.press(flags, event->time, {event->x_root, event->y_root}) == sidebar::IconPress::Down::rightClick) {
        rightMouseDown();
        return true;
    }
    // Only one timer may be pending: a leftover one would fire into the new press.
    longPressTimer_.disconnect();
    const LifeToken::Watch alive = alive_.watch();
    longPressTimer_ = Glib::signal_timeout().connect(
        [this, alive] {
            // The press state has the last word on whether this is still a long press. Returning
            // false makes the timer fire once.
            if (!alive.ended() && press_.longPressFired()) showMenu();
            return false;
        },
        sidebar::IconPress::kLongPressMs);
    return true;
}

bool SidebarIconView::on_motion_notify_event(GdkEventMotion* event) {
    if (event->state & GDK_BUTTON1_MASK) {
        // The list's reorder takes the drag from here.
        if (press_.dragged({event->x_root, event->y_root})) longPressTimer_.disconnect();
        // False lets the motion travel on to the list, which does the reordering.
        return false;
    }
    // Motion without the button while a press is pending means its release was missed; left alone,
    // the timer could still open a menu.
    if (press_.pressing()) cancelPress();
    return false;
}

bool SidebarIconView::on_button_release_event(GdkEventButton* event) {
    if (event->button == 1) mouseUp(reinterpret_cast<GdkEvent*>(event));
    return true;
}

// Ends a press, for the view's own release handler or for an outside caller. Press and release are
// both given in root coordinates, so the icon moving under the pointer does not distort the
// comparison.
void SidebarIconView::mouseUp(const GdkEvent* event) {
    longPressTimer_.disconnect();
    double x = 0, y = 0;
    std::uint32_t time = 0;
    if (event && (event->type == GDK_BUTTON_RELEASE)) {
        x = event->button.x_root;
        y = event->button.y_root;
        time = event->button.time;
    } else {
        // No release to judge (a broken grab): no click.
        press_.cancel();
        return;
    }
    // False means the press did not end as a click, so nothing is switched or opened.
    if (!press_.release(time, {x, y})) return;
    if (sidebar::clickAction(workspaceID, controller_.prefs().globalPrefs().currFocusedWorkspace) ==
        sidebar::ClickAction::showMenu) {
        showMenu();
    } else {
        controller_.actions().slides.showWorkspace(workspaceID);
    }
}

bool SidebarIconView::on_enter_notify_event(GdkEventCrossing*) {
    controller_.updateTooltip(workspaceID);
    return false;
}

// disableMenu is consulted on this path only; a long press and a click on the focused icon go to
// showMenu directly.
void SidebarIconView::rightMouseDown() {
    if (!disableMenu) showMenu();
}

void SidebarIconView::showMenu() {
    const SidebarActions& actions = controller_.actions();
    if (workspaceID == kIndexPageID) {
        // Set before the menu is asked for, so that a close reported early still clears the flag
        // last.
        controller_.setSidebarMenuShown(true);
        const LifeToken::Watch alive = alive_.watch();
        auto closed = [this, alive] {
            if (!alive.ended()) controller_.setSidebarMenuShown(false);
        };
        // A menu that never showed must not leave the side strip ignoring mouse-ups.
        if (!actions.mainMenu.showMainMenu(*this, closed)) controller_.setSidebarMenuShown(false);
        return;
    }
    // The panel is anchored 5 pixels in from the icon's right edge and 5 below its top: (35, 5)
    // for an icon 40 wide. That point goes from the icon to the toplevel window, then to root
    // coordinates, then to the shared screen space. Without a realized toplevel the anchor keeps
    // its default.
    Point anchor;
    if (auto* top = get_toplevel(); top && top->get_window()) {
        int tx = 0, ty = 0, rx = 0, ry = 0;
        translate_coordinates(*top, int(std::round(get_allocated_width() - 5.0)), 5, tx, ty);
        top->get_window()->get_root_coords(tx, ty, rx, ry);
        anchor = ScreenSpace::shared().fromGdk(Point{double(rx), double(ry)});
    }
    const LifeToken::Watch alive = alive_.watch();
    const auto result = actions.settingsPanel.showSettingsPanel(workspaceID, anchor, [this, alive] {
        if (!alive.ended()) menuClosed();
    });
    // Any other result leaves the flags alone, as no close would come to reset them.
    if (result != SettingsPanel::PanelResult::opened) return;
    controller_.setSidebarMenuShown(true);
    isMenuShown_ = true;
    updateLayout();
}

void SidebarIconView::menuClosed() {
    controller_.setSidebarMenuShown(false);
    isMenuShown_ = false;
    updateLayout();
}

} // namespace tav
