/*
 * Lets a drag gesture reorder the children of a box. The first real movement makes begin()
 * snapshot the children, create the ReorderSession and turn the children transparent. Later
 * movement goes through motion(), which applies a changed order to the box and animates the other
 * snapshots to their slots, while on_draw paints the snapshots. Release, cancel or unmap leads to
 * finish(), which restores the children and reports the indices. session_, snapshots_ and
 * startViews_ are filled and emptied together, and their indices refer to the order at the start
 * of the drag.
 */
#include "controls/DraggingStackView.hpp"

#include "controls/Animator.hpp"
#include "platform/GOwned.hpp"

#include <algorithm>
#include <string>

namespace tav {

DraggingStackView::DraggingStackView(Gtk::Orientation orientation) : Gtk::Box(orientation) {
    drag_ = Gtk::GestureDrag::create(*this);
    drag_->set_button(1);
    // Capture phase: the box sees the motion before the child under the pointer, but only claims the
    // sequence once a reorder starts, so the child keeps its own press handling until then.
    drag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
    drag_->signal_drag_begin().connect([this](double x, double y) {
        press_ = {x, y};
        pressed_ = true;
    });
    drag_->signal_drag_update().connect([this](double dx, double dy) {
        const double x = press_.x + dx, y = press_.y + dy;
        // When begin() returns false, pressed_ stays set and the next update tries again from the
        // same press point.
        if (!session_) {
            if (!pressed_ || !isEnabled || (dx == 0 && dy == 0)) return;
            // From the press, not this first motion: a busy loop merges motions, so this one may lie far on,
            // over another view, and the distance already covered would be lost.
            if (!begin(press_.x, press_.y)) return;
            drag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
        }
        motion(x, y);
    });
    // If both end and cancel arrive for one drag, the second finds no session and reports nothing.
    drag_->signal_drag_end().connect([this](double, double) {
        pressed_ = false;
        if (!session_) return;
        const GBox<GdkEvent, gdk_event_free> event(gtk_get_current_event());
        finish(event.get());
    });
    // A broken grab or a cancelled sequence still ends the reorder: the real order has already changed.
    drag_->signal_cancel().connect([this](GdkEventSequence*) {
        pressed_ = false;
        if (session_) finish(nullptr);
    });
}

// The animation callbacks capture this box and sit in the shared animator, so they must be stopped
// before the box goes.
DraggingStackView::~DraggingStackView() {
    for (std::size_t i = 0; i < snapshots_.size(); ++i)
        Animator::shared().stop(gobj(), "snapshot" + std::to_string(i));
}

std::vector<Gtk::Widget*> DraggingStackView::views() const {
    auto children = const_cast<DraggingStackView*>(this)->get_children();
    return {children.begin(), children.end()};
}

// Fills the positions from the front, so a child already placed is not shifted by later moves. For
// A B C and the wanted order C A B, moving C to 0 already gives the result and the other two calls
// change nothing.
void DraggingStackView::defaultUpdate(DraggingStackView& stack, const std::vector<Gtk::Widget*>& order) {
    for (std::size_t i = 0; i < order.size(); ++i)
        stack.reorder_child(*order[i], int(i));
}

// Allocations share the coordinate space of the box's own allocation, so its origin is subtracted
// to match gesture coordinates. The far edges are exclusive: a child at 0 with width 40 ends just
// before 40. A point in the spacing between children gives null.
Gtk::Widget* DraggingStackView::viewAt(double x, double y) const {
    const auto box = get_allocation();
    for (auto* view : views()) {
        if (!view->get_visible()) continue;
        const auto a = view->get_allocation();
        const double vx = a.get_x() - box.get_x(), vy = a.get_y() - box.get_y();
        if (x >= vx && x < vx + a.get_width() && y >= vy && y < vy + a.get_height()) return view;
    }
    return nullptr;
}

bool DraggingStackView::begin(double x, double y) {
    Gtk::Widget* dragged = viewAt(x, y);
    if (!dragged) return false;
    const auto box = get_allocation();
    const int scale = get_scale_factor();
    std::vector<Snapshot> snapshots;
    std::vector<Rect> frames;
    for (auto* view : views()) {
        const auto a = view->get_allocation();
        // A single child without a realized area stops the whole reorder, because the session and
        // the snapshots need one frame for each child.
        if (!view->get_realized() || a.get_width() <= 0 || a.get_height() <= 0) return false;
        // The surface is sized in device pixels and the device scale lets drawing keep widget
        // units: a 100 by 30 child at scale 2 gets 200 by 60 pixels.
        auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, a.get_width() * scale, a.get_height() * scale);
        if (surface->get_status() != CAIRO_STATUS_SUCCESS) return false; // before anything changes on screen
        cairo_surface_set_device_scale(surface->cobj(), scale, scale);
        auto cr = Cairo::Context::create(surface);
        gtk_widget_draw(view->gobj(), cr->cobj());
        const Rect frame{double(a.get_x() - box.get_x()), double(a.get_y() - box.get_y()), double(a.get_width()),
                         double(a.get_height())};
        snapshots.push_back({view, surface, frame});
        frames.push_back(frame);
    }
    startViews_ = views();
    const auto from = std::size_t(std::find(startViews_.begin(), startViews_.end(), dragged) - startViews_.begin());
    const auto axis = get_orientation() == Gtk::ORIENTATION_HORIZONTAL ? StackAxis::horizontal : StackAxis::vertical;
    session_ = std::make_unique<ReorderSession>(axis, frames, get_spacing(), from, Point{x, y});
    snapshots_ = std::move(snapshots);
    // Opacity rather than hiding, since a hidden child would lose its place in the box layout.
    for (auto* view : startViews_)
        view->set_opacity(0);
    dragStarted(*dragged);
    queue_draw();
    return true;
}

void DraggingStackView::motion(double x, double y) {
    if (session_->motion({x, y})) {
        std::vector<Gtk::Widget*> order;
        // The session lists start indices: 1, 0, 2 for the children A B C gives B A C.
        for (std::size_t i : session_->order())
            order.push_back(startViews_[i]);
        if (update) update(*this, order);
        for (std::size_t i = 0; i < snapshots_.size(); ++i) {
            if (i == session_->dragged()) continue;
            // Starts from where the snapshot is now, not from its old slot, so a change of order
            // during a running animation causes no jump.
            const Rect from = snapshots_[i].frame, to = session_->frameOf(i);
            Animator::shared().animate(gobj(), "snapshot" + std::to_string(i), {from.x, from.y}, {to.x, to.y}, 0.15,
                                       timingEaseInEaseOut(), [this, i](const AnimationValue& v) {
                                           // The index is checked because restore() empties the
                                           // snapshots.
                                           if (i >= snapshots_.size()) return;
                                           snapshots_[i].frame.x = v[0];
                                           snapshots_[i].frame.y = v[1];
                                           queue_draw();
                                       });
        }
    }
    queue_draw();
}

// The view and its start index are read before restore() clears the session. The end index comes
// from the real children after dragReleased, so a view no longer in the box is not reported; a
// drag that ends in its old place is, with equal indices.
void DraggingStackView::finish(const GdkEvent* event) {
    Gtk::Widget* view = startViews_[session_->dragged()];
    const std::size_t from = session_->fromIndex();
    restore();
    dragReleased(*view, event);
    const auto now = views();
    const auto it = std::find(now.begin(), now.end(), view);
    if (it != now.end() && onReorderFinish) onReorderFinish(*view, from, std::size_t(it - now.begin()));
}

// The animations are stopped while snapshots_ still gives their number, since their keys are built
// from the indices.
void DraggingStackView::restore() {
    for (std::size_t i = 0; i < snapshots_.size(); ++i)
        Animator::shared().stop(gobj(), "snapshot" + std::to_string(i));
    session_.reset();
    snapshots_.clear();
    // Children must never stay invisible.
    for (auto* view : views())
        view->set_opacity(1);
    startViews_.clear();
    queue_draw();
}

// No release can be counted on once the box is unmapped, so the drag ends here without an event.
void DraggingStackView::on_unmap() {
    if (session_) finish(nullptr);
    Gtk::Box::on_unmap();
}

bool DraggingStackView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    Gtk::Box::on_draw(cr);
    if (!session_) return false;
    auto paint = [&](const Snapshot& s, const Rect& frame) {
        cr->save();
        cr->set_source(s.surface, frame.x, frame.y);
        cr->rectangle(frame.x, frame.y, frame.width, frame.height);
        cr->fill();
        cr->restore();
    };
    for (std::size_t i = 0; i < snapshots_.size(); ++i)
        if (i != session_->dragged()) paint(snapshots_[i], snapshots_[i].frame);
    // Painted last so that the dragged child lies over the others.
    paint(snapshots_[session_->dragged()], session_->draggedFrame());
    return false;
}

} // namespace tav
