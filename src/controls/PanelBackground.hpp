#pragma once
// The translucent rounded fill of the small panels (shortcut and info windows) in the theme's shade. With a
// compositor the corners are clear; without one the window is opaque and square, as nothing could show
// through anyway.
#include <cairomm/context.h>

namespace tav {

void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double cornerRadius,
                          bool composited, bool dark);

} // namespace tav
