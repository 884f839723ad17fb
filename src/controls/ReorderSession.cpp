/*
 * Keeps the order of a drag as a permutation of indices into frames_, which stays as it was at the
 * start. Each motion places the dragged frame from the pointer, takes the other frames from the
 * current order through frameOf, and sorts all by centre. The new order is kept only if the
 * dragged item's place in it changed.
 */
#include "controls/ReorderSession.hpp"

#include <algorithm>
#include <numeric>

namespace tav {

ReorderSession::ReorderSession(StackAxis axis, std::vector<Rect> frames, double spacing, std::size_t dragged,
                               Point start)
    : axis_(axis),
      frames_(std::move(frames)),
      spacing_(spacing),
      dragged_(dragged),
      start_(start) {
    order_.resize(frames_.size());
    std::iota(order_.begin(), order_.end(), 0);
    startOffset_ = frames_.empty() ? 0 : (axis_ == StackAxis::horizontal ? frames_[0].x : frames_[0].y);
    // An index out of range leaves the session inert: motion then returns false.
    if (dragged_ < frames_.size()) {
        draggedFrame_ = frames_[dragged_];
        origin_ = draggedFrame_.origin();
    }
}

// Walks the order and adds up sizes and spacing. With widths 10, 20, 30, spacing 5, start 0 and
// order 1, 0, 2, item 0 lies at 0 + 20 + 5 = 25. An unknown item gives an empty frame.
Rect ReorderSession::frameOf(std::size_t item) const {
    double pos = startOffset_;
    for (std::size_t i : order_) {
        Rect f = frames_[i];
        if (axis_ == StackAxis::horizontal)
            f.x = pos;
        else
            f.y = pos;
        if (i == item) return f;
        pos += (axis_ == StackAxis::horizontal ? f.width : f.height) + spacing_;
    }
    return {};
}

std::size_t ReorderSession::currentIndex() const {
    return std::size_t(std::find(order_.begin(), order_.end(), dragged_) - order_.begin());
}

std::vector<std::size_t> ReorderSession::sortByPosition(StackAxis axis, const std::vector<std::size_t>& items,
                                                        const std::vector<Point>& centres) {
    // Sorts positions rather than items, because centres[k] belongs to items[k] and not to the
    // item numbered k.
    std::vector<std::size_t> positions(items.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Top first: in y-down coordinates that is increasing y.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        return axis == StackAxis::horizontal ? centres[a].x < centres[b].x : centres[a].y < centres[b].y;
    });
    std::vector<std::size_t> sorted;
    for (std::size_t p : positions)
        sorted.push_back(items[p]);
    return sorted;
}

bool ReorderSession::motion(Point p) {
    if (dragged_ >= frames_.size()) return false;
    // Measured from the start of the drag, so steps add no rounding drift; movement across the
    // axis is ignored.
    const double dx = axis_ == StackAxis::horizontal ? p.x - start_.x : 0;
    const double dy = axis_ == StackAxis::vertical ? p.y - start_.y : 0;
    draggedFrame_.x = origin_.x + dx;
    draggedFrame_.y = origin_.y + dy;
    std::vector<Point> centres;
    for (std::size_t i : order_) {
        const Rect f = i == dragged_ ? draggedFrame_ : frameOf(i);
        centres.push_back({f.x + f.width / 2, f.y + f.height / 2});
    }
    auto sorted = sortByPosition(axis_, order_, centres);
    const auto before = currentIndex();
    const auto after = std::size_t(std::find(sorted.begin(), sorted.end(), dragged_) - sorted.begin());
    if (before == after) return false;
    order_ = std::move(sorted);
    return true;
}

} // namespace tav
