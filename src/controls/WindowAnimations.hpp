#pragma once
// Animated window frames, window alpha and control colours on the shared Animator. A new animation of the
// same property replaces the running one (whose completion still runs once); a set without animation stops it.
#include "controls/Animator.hpp"
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace tav {

// From the window's current frame (screen space) to `frame`, moving the window every frame.
AnimationHandle animateWindowFrame(GtkWindow* window, const Rect& frame, double duration, const TimingFunction& timing,
                                   Animator::Completion completion = {});
void setWindowFrameNow(GtkWindow* window, const Rect& frame);

AnimationHandle animateWindowAlpha(GtkWindow* window, double alpha, double duration, const TimingFunction& timing,
                                   Animator::Completion completion = {});
// Cancels a running fade-out (without its close step) and any other alpha animation, then sets the alpha.
void setWindowAlpha(GtkWindow* window, double alpha);

// Colours follow the model value: the caller passes the colour its model held (the last target), and `apply`
// stores and redraws each step.
AnimationHandle animateColor(GtkWidget* widget, const std::string& property, const Rgba& from, const Rgba& to,
                             double duration, const TimingFunction& timing, std::function<void(const Rgba&)> apply,
                             Animator::Completion completion = {});

} // namespace tav
