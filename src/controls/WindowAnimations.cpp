/*
 * Moves windows and sets their alpha through per-window tracks on the shared Animator, named by
 * key. The immediate setters stop their track before writing the value.
 */
#include "controls/WindowAnimations.hpp"

#include "controls/WindowFades.hpp"
#include "controls/WindowGeometry.hpp"

#include <gtk/gtk.h>

namespace tav {
namespace {

const std::string frameKey = "frame";
// The fades use the same key text, so stopping this track also ends a fade-in.
const std::string alphaKey = "alpha";

} // namespace

AnimationHandle animateWindowFrame(GtkWindow* window, const Rect& frame, double duration, const TimingFunction& timing,
                                   Animator::Completion completion) {
    const Rect from = windowFrame(window);
    return Animator::shared().animate(
        window, frameKey, {from.x, from.y, from.width, from.height}, {frame.x, frame.y, frame.width, frame.height},
        duration, timing,
        [window](const AnimationValue& v) {
            setWindowFrame(window, {v[0], v[1], v[2], v[3]});
        },
        std::move(completion));
}

void setWindowFrameNow(GtkWindow* window, const Rect& frame) {
    // Stopped first, or the animation's next frame would pull the window back onto its path.
    Animator::shared().stop(window, frameKey);
    setWindowFrame(window, frame);
}

void setWindowAlpha(GtkWindow* window, double alpha) {
    // The caller takes the alpha over: a fade-out's close step must not follow.
    cancelFadeOut(window);
    Animator::shared().stop(window, alphaKey);
    gtk_widget_set_opacity(GTK_WIDGET(window), alpha);
}

} // namespace tav
