#pragma once
// The fills of the small panels in the theme's shade, on a cleared background.
#include <cairomm/context.h>

namespace tav {

// Translucent and rounded with a compositor, so the corners are clear; without one opaque and square, as
// nothing could show through anyway.
void paintPanelBackground(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double cornerRadius,
                          bool composited, bool dark);
// Rounded at 92 % on any screen.
void paintRoundedPanel(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, double cornerRadius,
                       bool dark);

} // namespace tav
