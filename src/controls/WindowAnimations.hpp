#pragma once
// Window frames animated on the shared Animator, and a window's alpha set outright. A new animation of the
// same property replaces the running one (whose completion still runs once); a set without animation stops it.
#include "controls/Animator.hpp"
#include "platform/Geometry.hpp"

typedef struct _GtkWindow GtkWindow;

namespace tav {

// From the window's current frame (screen space) to `frame`, moving the window every frame.
AnimationHandle animateWindowFrame(GtkWindow* window, const Rect& frame, double duration, const TimingFunction& timing,
                                   Animator::Completion completion = {});
void setWindowFrameNow(GtkWindow* window, const Rect& frame);

// Cancels a running fade-out (without its close step) and any other alpha animation, then sets the alpha.
void setWindowAlpha(GtkWindow* window, double alpha);

} // namespace tav
