/*
 * Turns pointer events into window moves. DraggableRegion feeds press, motion and release to its
 * DragTracker, which decides when a drag starts or ends and works out the new origin; the region
 * hands that origin to its DragTarget and runs the start and end callbacks. WindowDraggableButton
 * keeps its own press state and leaves the move to the window manager. The background view stands
 * apart and only paints a rounded fill.
 */
#include "controls/DraggableRegion.hpp"

#include "controls/ImageOperations.hpp"

#include <gtkmm/window.h>

#include <cmath>

namespace tav {

// A drag flag still set here means the last drag saw no release. Clearing it makes the new press
// pass the threshold afresh.
bool DragTracker::press(Point root, Point windowOrigin) {
    pressed_ = true;
    pressRoot_ = root;
    windowOrigin_ = windowOrigin;
    if (!isDragging) return false;
    isDragging = false;
    return true;
}

// With a press at (100, 100) and the window at (40, 20), motion to (103, 104) gives nothing, while
// (106, 100) starts the drag and gives (46, 20). Travel of 5 on one axis is enough.
std::optional<Point> DragTracker::motion(Point root, const std::function<void()>& startDragging) {
    if (!pressed_) return std::nullopt;
    if (!isDragging) {
        // Start once per press; a running drag is not started again.
        if (std::abs(root.x - pressRoot_.x) < kThreshold && std::abs(root.y - pressRoot_.y) < kThreshold)
            return std::nullopt;
        startDragging();
        // After a declined start the press stays held, so the next motion past the threshold asks
        // again unless the press was cancelled.
        if (!isDragging) return std::nullopt;
    }
    // Root deltas: widget coordinates would move with the window.
    return Point{windowOrigin_.x + root.x - pressRoot_.x, windowOrigin_.y + root.y - pressRoot_.y};
}

bool DragTracker::release() {
    pressed_ = false;
    if (!isDragging) return false;
    isDragging = false;
    return true;
}

bool DragTracker::grabBroken() { return release(); }

// The own-window target is bound here and built with the other members.
DraggableRegion::DraggableRegion() : DraggableRegion(ownWindow_) {}

DraggableRegion::DraggableRegion(DragTarget& target) : target_(target) {
    // Without a visible window the box paints no background of its own but still receives events.
    set_visible_window(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
    signal_grab_broken_event().connect(sigc::mem_fun(*this, &DraggableRegion::grabBroken), false);
}

// The flag is set before the callback runs, so a callback that calls setDragging(false) declines
// the drag too.
void DraggableRegion::startDragging(GdkEvent* event) {
    tracker_.isDragging = true;
    if (onDraggingStart) onDraggingStart(*this, event);
}

void DraggableRegion::endDrag(GdkEvent* event) {
    if (onDraggingEnd) onDraggingEnd(*this, event);
}

bool DraggableRegion::on_button_press_event(GdkEventButton* event) {
    // The type test leaves out the extra double and triple click events GDK sends besides the
    // plain presses.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1 || !tracker_.enabled) return false;
    if (tracker_.press({event->x_root, event->y_root}, target_.origin())) endDrag(reinterpret_cast<GdkEvent*>(event));
    // Ancestors see the press as well; the implicit grab still brings motion and release here.
    return false;
}

bool DraggableRegion::on_motion_notify_event(GdkEventMotion* event) {
    auto* e = reinterpret_cast<GdkEvent*>(event);
    const auto to = tracker_.motion({event->x_root, event->y_root}, [&] { startDragging(e); });
    if (to) target_.moveTo(*to);
    return false;
}

bool DraggableRegion::on_button_release_event(GdkEventButton* event) {
    if (event->button != 1) return false;
    if (tracker_.release()) endDrag(reinterpret_cast<GdkEvent*>(event));
    return false;
}

bool DraggableRegion::grabBroken(GdkEventGrabBroken* event) {
    if (tracker_.grabBroken()) endDrag(reinterpret_cast<GdkEvent*>(event));
    return false;
}

WindowDraggableButton::WindowDraggableButton() { add_events(Gdk::BUTTON1_MOTION_MASK); }

bool WindowDraggableButton::on_button_press_event(GdkEventButton* event) {
    if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
        tracking_ = true;
        handedOver_ = false;
        pressRoot_ = {event->x_root, event->y_root};
    }
    return Gtk::Button::on_button_press_event(event);
}

bool WindowDraggableButton::on_motion_notify_event(GdkEventMotion* event) {
    if (tracking_ && (std::abs(event->x_root - pressRoot_.x) >= DragTracker::kThreshold ||
                      std::abs(event->y_root - pressRoot_.y) >= DragTracker::kThreshold)) {
        // Cleared so that one press asks for the move only once.
        tracking_ = false;
        handedOver_ = true;
        if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel()))
            top->begin_move_drag(1, int(event->x_root), int(event->y_root), event->time);
        return true;
    }
    return Gtk::Button::on_motion_notify_event(event);
}

void WindowDraggableButton::on_clicked() {
    // handedOver_ is left set here and cleared by the next press, so a click arriving late from
    // the same press is still dropped.
    tracking_ = false;
    // After a hand-over to the window manager the press is no click.
    if (handedOver_) return;
    Gtk::Button::on_clicked();
}

void NSViewWithBackgroundColor::setBackgroundColor(std::optional<Rgba> color) {
    hasLayer_ = true;
    background_ = color;
    queue_draw();
}

void NSViewWithBackgroundColor::setCornerRadius(double radius) {
    hasLayer_ = true;
    cornerRadius_ = radius;
    queue_draw();
}

bool NSViewWithBackgroundColor::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // Without a colour nothing is painted, whatever the radius.
    if (!background_) return false;
    const double w = get_allocated_width(), h = get_allocated_height();
    roundedRectPath(cr, {0, 0, w, h}, cornerRadius_);
    cr->set_source_rgba(background_->red, background_->green, background_->blue, background_->alpha);
    cr->fill();
    return false;
}

} // namespace tav
