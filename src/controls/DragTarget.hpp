#pragma once
// What a window drag moves: a widget's own toplevel, or a window that keeps its own frame and places itself
// (a pad). Drag strips and the dragging pad button read and move their toplevel through the one target here.
#include "platform/Geometry.hpp"

#include <gtkmm/widget.h>

namespace tav {

// Its origin lies in a space whose axes run as root coordinates do (x right, y down): a drag adds the
// pointer's root travel to the origin read at the press.
class DragTarget {
  public:
    virtual ~DragTarget() = default;
    virtual Point origin() const = 0;
    virtual void moveTo(Point origin) = 0;
};

// The toplevel window of a widget, at its root origin (zero before the window exists).
class ToplevelDragTarget final : public DragTarget {
  public:
    explicit ToplevelDragTarget(Gtk::Widget& inside) : inside_(inside) {}
    Point origin() const override;
    void moveTo(Point origin) override;

  private:
    Gtk::Widget& inside_;
};

} // namespace tav
