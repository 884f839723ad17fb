/*
 * Lays out children by calling each one's placement with the container's current size, and draws
 * them in list order, so later ones lie on top. The list and GTK's parent links must change
 * together: place adds to both, on_remove takes from both, and the destructor unparents what is
 * left. As the container requests zero size, its parent decides how large it gets.
 */
#include "pads/RectLayout.hpp"

#include "controls/ImageOperations.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

// Without a window of its own it shares its parent's, so child positions need the container's
// offset added.
RectLayout::RectLayout() { set_has_window(false); }

RectLayout::~RectLayout() {
    for (auto& child : children_)
        child.widget->unparent();
}

void RectLayout::place(Gtk::Widget& child, Placement placement) {
    for (auto& c : children_) {
        if (c.widget == &child) {
            // A known child keeps its spot in the drawing order; only its rectangle changes, which
            // needs a new layout.
            c.placement = std::move(placement);
            queue_resize();
            return;
        }
    }
    children_.push_back({&child, std::move(placement)});
    child.set_parent(*this);
}

bool RectLayout::holds(const Gtk::Widget& child) const {
    return std::any_of(children_.begin(), children_.end(), [&](const Child& c) { return c.widget == &child; });
}

void RectLayout::on_add(Gtk::Widget* child) {
    // A plain add() makes the child fill the container.
    place(*child, [](double w, double h) { return Rect{0, 0, w, h}; });
}

void RectLayout::on_remove(Gtk::Widget* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Child& c) { return c.widget == child; });
    if (it == children_.end()) return;
    // Read first, because unparent may drop the last reference to the child.
    const bool visible = child->get_visible();
    children_.erase(it);
    child->unparent();
    if (visible) queue_resize();
}

void RectLayout::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
    // The callback may remove the child.
    auto copy = children_;
    for (auto& c : copy)
        callback(c.widget->gobj(), data);
}

GType RectLayout::child_type_vfunc() const { return Gtk::Widget::get_type(); }

Gtk::SizeRequestMode RectLayout::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }
void RectLayout::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }
void RectLayout::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }
void RectLayout::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const { minimum = natural = 0; }
void RectLayout::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const { minimum = natural = 0; }

void RectLayout::on_size_allocate(Gtk::Allocation& allocation) {
    set_allocation(allocation);
    for (auto& c : children_) {
        if (!c.widget->get_visible()) continue;
        const Rect r = c.placement(allocation.get_width(), allocation.get_height());
        int minW, natW, minH, natH;
        // GTK warns when a widget is allocated before its size was asked; the answers are not
        // used.
        c.widget->get_preferred_width(minW, natW);
        c.widget->get_preferred_height(minH, natH);
        // A size that rounds to zero, such as 0.4, is raised to 1 to give GTK a positive
        // allocation.
        Gtk::Allocation childAllocation(
            allocation.get_x() + int(std::lround(r.x)), allocation.get_y() + int(std::lround(r.y)),
            std::max(1, int(std::lround(r.width))), std::max(1, int(std::lround(r.height))));
        c.widget->size_allocate(childAllocation);
    }
}

bool RectLayout::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    if (clipRadius_ > 0) {
        cr->save();
        roundedRectPath(cr, {0, 0, double(get_allocated_width()), double(get_allocated_height())}, clipRadius_);
        cr->clip();
    }
    for (auto& c : children_)
        propagate_draw(*c.widget, cr);
    if (clipRadius_ > 0) cr->restore();
    // False lets further draw handlers run.
    return false;
}

} // namespace tav
