#pragma once
// Window frames in screen space. Pads and panels are undecorated, so a window's frame is its GdkWindow.
#include "platform/Geometry.hpp"
#include "platform/ScreenSpace.hpp"

#include <optional>

typedef struct _GtkWindow GtkWindow;

namespace tav {

// The frame that keeps `frame` inside `screen` less the margins, or none when it already is. The size never
// changes; a window too wide keeps its left margin, one too high its bottom margin.
std::optional<Rect> keptOnScreen(const Rect& frame, const Rect& screen, double marginX, double marginY);

Rect windowFrame(GtkWindow* window, const ScreenSpace& space = ScreenSpace::shared());
void setWindowFrame(GtkWindow* window, const Rect& frame, const ScreenSpace& space = ScreenSpace::shared());
// Moves the window into the screen it overlaps most (else the main screen); nothing without a screen or when
// it already fits.
void keepWindowOnScreen(GtkWindow* window, double marginX, double marginY,
                        const ScreenSpace& space = ScreenSpace::shared());

} // namespace tav
