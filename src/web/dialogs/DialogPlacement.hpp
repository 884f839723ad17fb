#pragma once
// Where a page's dialog stands: over the middle of its pad, as a sheet of the pad would, but never past the edge
// of the work area of the pad's monitor, where its text and buttons would be cut. All in root coordinates
// (pixels, y down), the dialog with its window frame.
#include "platform/Geometry.hpp"

namespace tav {

// The dialog's top-left corner. A dialog larger than the work area keeps its top-left corner (its title and the
// start of its lines) inside.
Point dialogOrigin(const Rect& pad, const Size& dialog, const Rect& workArea);

} // namespace tav
