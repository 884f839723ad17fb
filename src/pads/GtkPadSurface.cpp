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

// Rounds the edges, not the size, so frames that touch keep touching.
GdkRectangle pixels(const Rect& r) {
    const long left = std::lround(r.x), top = std::lround(r.y);
    return {int(left), int(top), int(std::lround(r.maxX()) - left), int(std::lround(r.maxY()) - top)};
}

Rect rectOf(const GdkRectangle& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }

bool controlOnly(const GdkEventButton* e) {
    return (ModifierFlags::eventFlags(GdkModifierType(e->state), 0) & keyflag::counted) == keyflag::control;
}
} // namespace

GtkPadSurface::GtkPadSurface()
    : pad_(std::make_unique<Pad>(static_cast<DragTarget&>(*this))),
      animator_(*pad_),
      stripPress_(MainLoopScheduler::shared()) {
    stripPress_.onShowMenu = [this](bool fromRightClick) {
        if (onShowMainMenu) onShowMainMenu(fromRightClick);
    };
    // The menu takes the pointer; the press that opened it ends without a drag end.
    stripPress_.onCancelPress = [this] { pad_->sideView().cancelPress(); };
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
    connectSideStrip();
    connectTopStrip();
    connectResizeZones();
    // A pad made anew for another visual is another X window: it keeps the same corner, and the painting held on
    // the one that went is let go.
    pad_->signal_unrealize().connect([this] { holdPainting(false); }, false);
    pad_->signal_realize().connect([this] { applyKeptCorner(); });
    // Realized now, so the first frame of a slide pays only for the map.
    gtk_widget_realize(GTK_WIDGET(pad_->gobj()));
}

GtkPadSurface::~GtkPadSurface() = default;

// Held half a second the side strip opens the application menu, and a drag cancels that; a right click or a
// Control-click (Super+click) opens it at once. These presses go before the strip's drag sees them.
void GtkPadSurface::connectSideStrip() {
    DraggableRegion& strip = pad_->sideView();
    strip.signal_button_press_event().connect(
        [this](GdkEventButton* e) {
            if (e->type != GDK_BUTTON_PRESS) return false;
            if (e->button == 3) {
                stripPress_.rightPress();
                return true;
            }
            if (e->button != 1) return false;
            const bool menu = controlOnly(e);
            stripPress_.leftPress(menu);
            return menu;
        },
        false);
    // While the menu is up, its release ends nothing.
    strip.signal_button_release_event().connect(
        [this](GdkEventButton* e) { return e->button == 1 && !stripPress_.release(); }, false);
    strip.onDraggingStart = [this](DraggableRegion&, GdkEvent*) { stripPress_.dragStarted(); };
    strip.onDraggingEnd = [this](DraggableRegion&, GdkEvent*) {
        if (onSideStripDragEnded) onSideStripDragEnded();
    };
    keepStripEvents(strip);
}

void GtkPadSurface::connectTopStrip() {
    DraggableRegion& strip = pad_->topStrip();
    strip.onDraggingEnd = [this](DraggableRegion&, GdkEvent*) {
        if (onTopStripDragEnded) onTopStripDragEnded();
    };
    keepStripEvents(strip);
}

// After the strip's drag has seen them: its presses and motions stay off the window beneath, and a release on
// it is the window's mouse-up, reported after the drag's end.
void GtkPadSurface::keepStripEvents(DraggableRegion& strip) {
    strip.signal_button_press_event().connect(
        [](GdkEventButton* e) { return e->type == GDK_BUTTON_PRESS && e->button == 1; });
    strip.signal_motion_notify_event().connect([&strip](GdkEventMotion*) { return strip.pressed(); });
    strip.signal_button_release_event().connect([this](GdkEventButton* e) {
        if (e->button != 1) return false;
        if (onMouseUp) onMouseUp();
        return true;
    });
}

// Our own edge zones: an undecorated window has no window-manager borders, and GTK's resize drag reports no end.
void GtkPadSurface::connectResizeZones() {
    static constexpr int edges[] = {padlayout::edgeLeft, padlayout::edgeRight, padlayout::edgeTop,
                                    padlayout::edgeBottom};
    const auto zones = pad_->resizeZones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        Gtk::EventBox& zone = *zones[i];
        zone.signal_button_press_event().connect([this, edge = edges[i]](GdkEventButton* e) {
            if (e->type != GDK_BUTTON_PRESS || e->button != 1) return false;
            resize_ = Resize{e->x_root, e->y_root, logical_, edge};
            if (onLiveResizeStarted) onLiveResizeStarted();
            return true;
        });
        zone.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
            if (!resize_) return false;
            // Root space is y down; the resize rule works there, then the frame goes back to pad space.
            const Rect& s = resize_->startFrame;
            const Rect down{s.x, -s.maxY(), s.width, s.height};
            const Rect r = padlayout::resizeFrame(down, resize_->edges, e->x_root - resize_->rootX,
                                                  e->y_root - resize_->rootY, minimum_, maximum_);
            setFrame({r.x, -r.maxY(), r.width, r.height});
            return true;
        });
        zone.signal_button_release_event().connect([this](GdkEventButton* e) {
            if (e->button != 1 || !resize_) return false;
            resize_.reset();
            if (onLiveResizeEnded) onLiveResizeEnded();
            if (onMouseUp) onMouseUp();
            return true;
        });
    }
}

PadChrome& GtkPadSurface::chrome() {
    if (!chrome_) {
        chrome_ = std::make_unique<GtkPadChrome>(*pad_, static_cast<DragTarget&>(*this));
        connectChromeStrip();
    }
    return *chrome_;
}

// The chrome's strip moves the window after 5 points; its right click (and Super-click) is the title bar's.
void GtkPadSurface::connectChromeStrip() {
    DraggableRegion& strip = chrome_->dragStrip();
    strip.signal_button_press_event().connect(
        [this](GdkEventButton* e) {
            if (e->type != GDK_BUTTON_PRESS || !(e->button == 3 || (e->button == 1 && controlOnly(e)))) return false;
            if (chrome_->onContextMenu) chrome_->onContextMenu();
            return true;
        },
        false);
    strip.onDraggingStart = [this](DraggableRegion&, GdkEvent*) {
        if (chrome_->onDragStarted) chrome_->onDragStarted();
    };
    strip.onDraggingEnd = [this](DraggableRegion&, GdkEvent*) {
        if (chrome_->onDragEnded) chrome_->onDragEnded();
    };
    keepStripEvents(strip);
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
    if (keptCorner_ == corner) return;
    keptCorner_ = corner;
    applyKeptCorner();
}

void GtkPadSurface::applyKeptCorner() {
    auto gdkWindow = pad_->get_window();
    if (!keptCorner_ || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow->gobj())) return;
    static constexpr int gravity[] = {NorthWestGravity, NorthEastGravity, SouthWestGravity, SouthEastGravity};
    XSetWindowAttributes attributes{};
    attributes.bit_gravity = gravity[int(*keptCorner_)];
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
