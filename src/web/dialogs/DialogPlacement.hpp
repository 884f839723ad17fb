#pragma once
// Where a page's dialog stands: over the middle of its pad, as a sheet of the pad would, but never past the edge
// of the work area of the pad's monitor, where its text and buttons would be cut. All in root coordinates
// (pixels, y down), the dialog with its window frame.
#include "platform/Geometry.hpp"

#include <optional>

namespace tav {

// The dialog's top-left corner. A dialog larger than the work area keeps its top-left corner (its title and the
// start of its lines) inside.
Point dialogOrigin(const Rect& pad, const Size& dialog, const Rect& workArea);

// Whether a dialog is asked to move to where it should stand. Asked again each time it is found elsewhere until
// it has stood there framed: the window manager frames and places it after the first move (on a loaded machine,
// long after). But only a few times for one place, so a window manager that keeps it elsewhere is not asked for
// ever; and once placed, a move of its own is the user's, and left alone.
class DialogMoves {
  public:
    static constexpr int kMostForOnePlace = 3;

    // The dialog's frame stands at `now` and should stand at `wanted`; `framed`: the window manager has framed it,
    // so `now` and `wanted` count its frame. True = ask for the move.
    bool ask(Point wanted, Point now, bool framed);
    // It has stood framed where it should.
    bool placed() const { return placed_; }

  private:
    std::optional<Point> wanted_;
    int asked_ = 0;
    bool placed_ = false;
};

} // namespace tav
