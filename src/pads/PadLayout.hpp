#pragma once
// Where the pad window's children go, as plain rectangles in widget coordinates (y down, origin at
// the top-left of the parent). One layout record per child, replaced as a whole on each pin.
#include "pads/Rect.hpp"

namespace tav::padlayout {

enum class Side : int { fill = 0, left = 1, right = 2 };

// The enclosure inside the background: filling it, or pinned to one side with a fixed width.
Rect enclosureRect(Side side, double width, double bgWidth, double bgHeight);

// The side strip: at the left, full height, its width set by the sidebar.
Rect sideStripRect(double stripWidth, double height);

// The content holder begins at the strip and may extend under it when the window is too narrow for
// its minimum width; x may go negative, clipping the content on the left.
Rect padViewRect(double stripWidth, double topInset, double minWidth, double width, double height);

enum Edge : int { edgeLeft = 1, edgeRight = 2, edgeTop = 4, edgeBottom = 8 };

// A live resize from one or two edges in widget space (y down), kept within the minimum and, when not
// 0 × 0, the maximum size; the opposite edges stay put.
Rect resizeFrame(const Rect& start, int edges, double dx, double dy, Size minimum, Size maximum);

// The edge zones a point falls in, for a window of the given size.
int edgesAt(double x, double y, double width, double height, double zone);

enum class Corner : int { topLeft, topRight, bottomLeft, bottomRight };

// The corner a clipped window's drawing stays with when X resizes it (its bit gravity), in root space
// (y down): the one where the pad's whole frame is not cut off. A window that only narrows or shortens
// then shows the right part of the pad without being painted again.
Corner keptCorner(const Rect& window, const Rect& whole);

} // namespace tav::padlayout
