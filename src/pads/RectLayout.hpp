#pragma once
// A container that places each child at a rectangle computed from its own size: the pad window's
// layout records, one per child, replaced as a whole. It asks for no size of its own.
#include "pads/Rect.hpp"

#include <gtkmm/container.h>

#include <functional>
#include <vector>

namespace tav {

class RectLayout : public Gtk::Container {
  public:
    using Placement = std::function<Rect(double width, double height)>;

    RectLayout();
    ~RectLayout() override;

    // Adds the child above the others, or replaces its placement when it is already here.
    void place(Gtk::Widget& child, Placement placement);
    bool holds(const Gtk::Widget& child) const;
    // Children are drawn clipped to this rounded rectangle (radius 0: no clip).
    void setClipRadius(double radius) { clipRadius_ = radius; }

  protected:
    void on_add(Gtk::Widget* child) override;
    void on_remove(Gtk::Widget* child) override;
    void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
    GType child_type_vfunc() const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const override;
    void get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    struct Child {
        Gtk::Widget* widget;
        Placement placement;
    };
    std::vector<Child> children_;
    double clipRadius_ = 0;
};

} // namespace tav
