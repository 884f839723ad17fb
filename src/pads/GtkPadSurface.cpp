#include "pads/GtkPadSurface.hpp"

#include "pads/GdkScreenSource.hpp"
#include "pads/PadKeyEvents.hpp"
#include "platform/GOwned.hpp"
#include "platform/ModifierFlags.hpp"
#include "platform/ScreenSpace.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cmath>

namespace tav {

namespace {
constexpr double kDragThreshold = 5;

// Rounds the edges, not the size, so frames that touch keep touching.
GdkRectangle pixels(const Rect& r) {
    const long left = std::lround(r.x), top = std::lround(r.y);
    return {int(left), int(top), int(std::lround(r.maxX()) - left), int(std::lround(r.maxY()) - top)};
}

Rect rectOf(const GdkRectangle& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }
} // namespace

GtkPadSurface::GtkPadSurface()
    : pad_(std::make_unique<Pad>()), animator_(*pad_), stripPress_(MainLoopScheduler::shared()) {
    stripPress_.onShowMenu = [this](bool fromRightClick) {
        if (onShowMainMenu) onShowMainMenu(fromRightClick);
    };
    // The menu takes the pointer; the press that opened it ends without a drag end.
    stripPress_.onCancelPress = [this] { press_.reset(); };
    stripPress_.isMenuShown = [this] { return isMainMenuShown && isMainMenuShown(); };
    // A bare modifier press is no key equivalent; it goes its own way.
    pad_->keyBefore = [this](GdkEventKey* e) {
        return !e->is_modifier && onKeyBefore && onKeyBefore(padKeyEventFrom(*e));
    };
    pad_->keyAfter = [this](GdkEventKey* e) {
        return !e->is_modifier && onKeyAfter && onKeyAfter(padKeyEventFrom(*e));
    };
    pad_->signal_map().connect([this] {
        for (GtkWindow* sheet : liveHiddenSheets())
            gtk_widget_show(GTK_WIDGET(sheet));
        hiddenSheets_.clear();
        if (pendingKey_) {
            pendingKey_ = false;
            presentWithSheets();
        }
    });
    pad_->add_events(Gdk::BUTTON_RELEASE_MASK);
    pad_->signal_button_release_event().connect(
        [this](GdkEventButton*) {
            if (onMouseUp) onMouseUp();
            return false;
        },
        true);
    connectDrags();
    // Realized now, so the first frame of a slide pays only for the map.
    gtk_widget_realize(GTK_WIDGET(pad_->gobj()));
}

GtkPadSurface::~GtkPadSurface() = default;

void GtkPadSurface::connectDrags() {
    auto hook = [this](Gtk::EventBox& box, int edges, bool topStrip) {
        const bool sideStrip = &box == &pad_->sideView();
        box.signal_button_press_event().connect([this, edges, topStrip, sideStrip](GdkEventButton* e) {
            if (e->type != GDK_BUTTON_PRESS) return false;
            if (sideStrip && e->button == 3) {
                stripPress_.rightPress();
                return true;
            }
            if (e->button != 1) return false;
            if (sideStrip) {
                const bool controlOnly =
                    (ModifierFlags::eventFlags(GdkModifierType(e->state), 0) & keyflag::counted) == keyflag::control;
                stripPress_.leftPress(controlOnly);
                if (controlOnly) return true;
            }
            press_ = Press{e->x_root, e->y_root, logical_, edges, false, topStrip};
            if (edges && onLiveResizeStarted) onLiveResizeStarted();
            return true;
        });
        box.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
            if (!press_) return false;
            const double dx = e->x_root - press_->rootX, dy = e->y_root - press_->rootY;
            if (press_->edges) {
                // Root space is y down; the resize rule works there, then the frame goes back to pad space.
                const Rect& s = press_->startFrame;
                const Rect down{s.x, -s.maxY(), s.width, s.height};
                const Rect r = padlayout::resizeFrame(down, press_->edges, dx, dy, minimum_, maximum_);
                setFrame({r.x, -r.maxY(), r.width, r.height});
                return true;
            }
            if (!press_->dragging && std::fabs(dx) < kDragThreshold && std::fabs(dy) < kDragThreshold) return true;
            if (!press_->dragging) stripPress_.dragStarted();
            press_->dragging = true;
            setFrame({press_->startFrame.x + dx, press_->startFrame.y - dy, logical_.width, logical_.height});
            return true;
        });
        box.signal_button_release_event().connect([this, sideStrip](GdkEventButton* e) {
            if (e->button != 1) return false;
            if (sideStrip && !stripPress_.release()) return true;
            if (!press_) return false;
            const Press ended = *press_;
            press_.reset();
            if (ended.edges) {
                if (onLiveResizeEnded) onLiveResizeEnded();
            } else if (ended.dragging) {
                auto& callback = ended.topStrip ? onTopStripDragEnded : onSideStripDragEnded;
                if (callback) callback();
            }
            if (onMouseUp) onMouseUp();
            return true;
        });
    };
    hook(pad_->sideView(), 0, false);
    hook(pad_->topStrip(), 0, true);
    const auto zones = pad_->resizeZones();
    hook(*zones[0], padlayout::edgeLeft, false);
    hook(*zones[1], padlayout::edgeRight, false);
    hook(*zones[2], padlayout::edgeTop, false);
    hook(*zones[3], padlayout::edgeBottom, false);
}

PadChrome& GtkPadSurface::chrome() {
    if (!chrome_) {
        chrome_ = std::make_unique<GtkPadChrome>(*pad_);
        connectChromeStrip();
    }
    return *chrome_;
}

// The chrome's strip moves the window after 5 points; its right click (and Super-click) is the title bar's.
void GtkPadSurface::connectChromeStrip() {
    Gtk::EventBox& strip = chrome_->dragStrip();
    strip.signal_button_press_event().connect([this](GdkEventButton* e) {
        if (e->type != GDK_BUTTON_PRESS) return false;
        const bool controlOnly =
            (ModifierFlags::eventFlags(GdkModifierType(e->state), 0) & keyflag::counted) == keyflag::control;
        if (e->button == 3 || (e->button == 1 && controlOnly)) {
            if (chrome_->onContextMenu) chrome_->onContextMenu();
            return true;
        }
        if (e->button != 1) return false;
        if (chrome_->dragEnabled()) press_ = Press{e->x_root, e->y_root, logical_, 0, false, false, true};
        return true;
    });
    strip.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
        if (!press_ || !press_->chromeStrip) return false;
        const double dx = e->x_root - press_->rootX, dy = e->y_root - press_->rootY;
        if (!press_->dragging && std::fabs(dx) < kDragThreshold && std::fabs(dy) < kDragThreshold) return true;
        if (!press_->dragging) {
            press_->dragging = true;
            if (chrome_->onDragStarted) chrome_->onDragStarted();
            if (!press_) return true;
        }
        setFrame({press_->startFrame.x + dx, press_->startFrame.y - dy, logical_.width, logical_.height});
        return true;
    });
    strip.signal_button_release_event().connect([this](GdkEventButton* e) {
        if (e->button != 1 || !press_ || !press_->chromeStrip) return false;
        const Press ended = *press_;
        press_.reset();
        if (ended.dragging && chrome_->onDragEnded) chrome_->onDragEnded();
        if (onMouseUp) onMouseUp();
        return true;
    });
}

void GtkPadSurface::setupViews(std::shared_ptr<PadView> padView) { pad_->setupViews(std::move(padView)); }

Rect GtkPadSurface::visibleFrame() const {
    if (rects::isEmpty(logical_)) return {};
    return clip_ ? rects::intersection(logical_, *clip_) : logical_;
}

void GtkPadSurface::setFrame(const Rect& frame) {
    if (!frame.isFinite()) return;
    const bool moved = frame.x != logical_.x || frame.y != logical_.y;
    logical_ = frame;
    apply();
    if (moved && onMoved) onMoved();
}

void GtkPadSurface::setClipArea(std::optional<Rect> area) {
    if (area == clip_) return;
    clip_ = area;
    apply();
}

void GtkPadSurface::apply() {
    const Rect visible = visibleFrame();
    if (rects::isEmpty(visible)) {
        // Never hand X an empty frame: the window goes, but stays ordered in for the next frame.
        hide();
        return;
    }
    const Rect primary = GdkScreenSource::primaryGeometry();
    const GdkRectangle window = pixels(ScreenSpace::toGdk(visible, primary));
    const GdkRectangle full = pixels(ScreenSpace::toGdk(logical_, primary));
    pad_->placeBackground(full.x - window.x, full.y - window.y, full.width, full.height);
    keepCorner(padlayout::keptCorner(rectOf(window), rectOf(full)));
    const bool same = placed_ && placed_->x == window.x && placed_->y == window.y && placed_->width == window.width &&
                      placed_->height == window.height;
    placed_ = window;
    auto gdkWindow = pad_->get_window();
    if (same) {
    } else if (pad_->get_mapped() && gdkWindow) {
        // One request for both: a move and a separate resize uncover the screen edge between the two, and
        // GTK's own resize holds the frame clock until the window manager answers. GTK takes the new size
        // from the configure event as it would a size the window manager chose.
        gdkWindow->move_resize(window.x, window.y, window.width, window.height);
    } else {
        pad_->move(window.x, window.y);
        pad_->resize(window.width, window.height);
    }
    if (orderedIn_ && !pad_->get_visible()) pad_->show();
}

void GtkPadSurface::keepCorner(padlayout::Corner corner) {
    auto gdkWindow = pad_->get_window();
    if (keptCorner_ == corner || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow->gobj())) return;
    keptCorner_ = corner;
    static constexpr int gravity[] = {NorthWestGravity, NorthEastGravity, SouthWestGravity, SouthEastGravity};
    XSetWindowAttributes attributes{};
    attributes.bit_gravity = gravity[int(corner)];
    XChangeWindowAttributes(GDK_WINDOW_XDISPLAY(gdkWindow->gobj()), GDK_WINDOW_XID(gdkWindow->gobj()), CWBitGravity,
                            &attributes);
}

void GtkPadSurface::holdPainting(bool hold) {
    if (hold == bool(heldWindow_)) return;
    if (hold) {
        heldWindow_ = pad_->get_window();
        if (heldWindow_) heldWindow_->freeze_updates();
    } else {
        heldWindow_->thaw_updates();
        heldWindow_.reset();
    }
}

void GtkPadSurface::orderFront() {
    orderedIn_ = true;
    if (rects::isEmpty(visibleFrame())) return;
    if (!pad_->get_visible()) pad_->show();
    if (auto w = pad_->get_window()) w->raise();
}

void GtkPadSurface::orderOut() {
    orderedIn_ = false;
    pendingKey_ = false;
    // The pad's dialogs go with it, as sheets do, and wait for it to come back.
    for (GtkWindow* sheet : shownSheets()) {
        gtk_widget_hide(GTK_WIDGET(sheet));
        hiddenSheets_.push_back(sheet);
    }
    hide();
}

// A window shown again is placed again: where it was hidden is no promise of where it maps.
void GtkPadSurface::hide() {
    placed_.reset();
    if (pad_->get_visible()) pad_->hide();
}

void GtkPadSurface::makeKey(std::uint32_t time) {
    keyTime_ = time;
    if (!pad_->get_mapped()) {
        pendingKey_ = true;
        return;
    }
    presentWithSheets();
}

void GtkPadSurface::presentWithSheets() {
    // Without the time of the input that asked, the window manager may keep the focus where the user was.
    gtk_window_present_with_time(pad_->gobj(), keyTime_);
    // A dialog in front of the pad takes the keyboard in its place.
    for (GtkWindow* sheet : shownSheets())
        gtk_window_present_with_time(sheet, keyTime_);
}

std::vector<GtkWindow*> GtkPadSurface::shownSheets() const {
    std::vector<GtkWindow*> sheets;
    const GListBox list(gtk_window_list_toplevels());
    for (GList* item = list.get(); item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_transient_for(window) == pad_->gobj() && gtk_widget_get_visible(GTK_WIDGET(window)))
            sheets.push_back(window);
    }
    return sheets;
}

std::vector<GtkWindow*> GtkPadSurface::liveHiddenSheets() const {
    std::vector<GtkWindow*> live;
    if (hiddenSheets_.empty()) return live;
    // A dialog answered or destroyed meanwhile is no longer among the toplevels, or no longer the pad's.
    const GListBox list(gtk_window_list_toplevels());
    for (GtkWindow* sheet : hiddenSheets_)
        if (g_list_find(list.get(), sheet) && gtk_window_get_transient_for(sheet) == pad_->gobj())
            live.push_back(sheet);
    return live;
}

bool GtkPadSurface::hasAttachedSheet() const { return !shownSheets().empty() || !liveHiddenSheets().empty(); }

void GtkPadSurface::resignKey() { pendingKey_ = false; }

void GtkPadSurface::moveToCurrentDesktop() {
    auto window = pad_->get_window();
    if (window && GDK_IS_X11_WINDOW(window->gobj())) gdk_x11_window_move_to_current_desktop(window->gobj());
}

void GtkPadSurface::applyAppearance(bool dark) {
    pad_->padBkg().setDark(dark);
    if (chrome_) chrome_->applyStyle();
    pad_->queue_draw();
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_transient_for() == pad_.get()) window->queue_draw();
}

void GtkPadSurface::close() {
    holdPainting(false);
    orderedIn_ = false;
    hide();
}

} // namespace tav
