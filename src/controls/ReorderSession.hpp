#pragma once
// One reorder drag of a stack, without a display: the dragged snapshot follows the pointer along the stack's
// axis, and whenever its centre passes a neighbour's centre the order changes. Coordinates are the stack's own
// (y down). Items are the positions they held when the drag began.
#include "platform/Geometry.hpp"

#include <cstddef>
#include <vector>

namespace tav {

enum class StackAxis { horizontal, vertical };

class ReorderSession {
  public:
    // `frames` are the items' frames in stack order when the drag begins.
    ReorderSession(StackAxis axis, std::vector<Rect> frames, double spacing, std::size_t dragged, Point start);

    // Moves the dragged snapshot; true when the order changed (then `order()` is the new one).
    bool motion(Point p);

    const std::vector<std::size_t>& order() const { return order_; }
    std::size_t dragged() const { return dragged_; }
    std::size_t fromIndex() const { return dragged_; }
    std::size_t currentIndex() const;
    // Where the dragged snapshot is drawn now.
    Rect draggedFrame() const { return draggedFrame_; }
    // The frame item `item` takes in the current order.
    Rect frameOf(std::size_t item) const;

    // Stable: equal centres keep their order.
    static std::vector<std::size_t> sortByPosition(StackAxis axis, const std::vector<std::size_t>& items,
                                                   const std::vector<Point>& centres);

  private:
    StackAxis axis_;
    std::vector<Rect> frames_;
    double spacing_;
    double startOffset_;
    std::size_t dragged_;
    Point start_;
    Point origin_;
    Rect draggedFrame_;
    std::vector<std::size_t> order_;
};

} // namespace tav
