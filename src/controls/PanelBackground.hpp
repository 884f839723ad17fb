#pragma once
// The translucent rounded background of the small panels. Without a compositor nothing shows through, so
// the panel is painted opaque and square.
#include <cairomm/context.h>

namespace tav {

void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double radius,
                          bool composited, bool dark);

} // namespace tav
