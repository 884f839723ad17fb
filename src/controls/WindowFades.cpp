/*
 * Runs alpha fades and shakes on an Animator, reaching the window through FadableWindow, with a
 * GTK implementation further down. Fade-outs are also recorded by window address in one shared
 * map. Presenting a window, fading it in or dismissing it with a real close function looks there
 * and cancels the pending fade-out, so its late close step cannot hide the window or close it
 * twice. The GtkWindow overloads wrap the window and forward to the general forms.
 */
#include "controls/WindowFades.hpp"

#include "controls/WindowGeometry.hpp"
#include "platform/GOwned.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tav {
namespace {

constexpr double fadeDuration = 0.25;
const std::string alphaKey = "alpha";
// Differs from the alpha key, so a shake and a fade can run on one window together.
const std::string originKey = "frameOrigin";

// Running fade-outs by window, so a fade-in or a panel can stop one.
std::map<const void*, AnimationHandle>& runningFadeOuts() {
    static std::map<const void*, AnimationHandle> fades;
    return fades;
}

} // namespace

FadeHandle fadeOut(const std::shared_ptr<FadableWindow>& window, Animator& animator, double duration,
                   const TimingFunction& timing, double targetAlpha, CloseFunction close, bool restoreAlpha,
                   double alphaToRestore, std::function<void()> completion) {
    const void* target = window->animationTarget();
    // Starts from the alpha the window has now: a fade-out that interrupts a fade-in at 0.6
    // continues from 0.6. Both lambdas hold their own shared pointer, so the caller may drop its
    // copy.
    auto handle = animator.animate(
        target, alphaKey, {window->alpha()}, {targetAlpha}, duration, timing,
        [window](const AnimationValue& v) {
            if (window->exists()) window->setAlpha(v[0]);
        },
        [window, target, close, restoreAlpha, alphaToRestore, completion = std::move(completion)](bool) {
            auto& fades = runningFadeOuts();
            // An entry that is still active belongs to a newer fade-out of the same window and
            // must stay. A finished one goes before dismiss(), which cancels whatever fade-out it
            // finds recorded.
            if (auto it = fades.find(target); it != fades.end() && !it->second.isActive()) fades.erase(it);
            if (!window->exists()) return;
            // Dismissed before the alpha is restored, so a window being hidden does not flash up
            // at full opacity.
            window->dismiss(close);
            if (restoreAlpha) window->setAlpha(alphaToRestore);
            if (completion) completion();
        });
    runningFadeOuts()[target] = handle;
    return FadeHandle(handle);
}

void cancelFadeOut(const void* animationTarget) {
    auto& fades = runningFadeOuts();
    auto it = fades.find(animationTarget);
    if (it == fades.end()) return;
    // Copied because erase() destroys the stored handle; the cancel then works on the copy.
    auto handle = it->second;
    fades.erase(it);
    handle.cancel();
}

FadeHandle fadeIn(const std::shared_ptr<FadableWindow>& window, Animator& animator, double startAlpha,
                  const Rect& frame, const Rect& referenceFrame, PresentationFunction how, double duration,
                  const TimingFunction& timing, double targetAlpha, std::function<void()> completion) {
    cancelFadeOut(window->animationTarget());
    // Stops any other alpha animation too, so it cannot overwrite the start alpha on its next frame.
    animator.stop(window->animationTarget(), alphaKey);
    // Set before presenting, or the window would first appear at its old alpha.
    window->setAlpha(startAlpha);
    // Equal frames mean the window stays where it is; the GtkWindow overload passes two empty ones
    // for that.
    if (frame != referenceFrame) window->setFrame(frame);
    // Frame clocks tick only for shown windows: present before animating.
    window->present(how);
    return FadeHandle(animator.animate(
        window->animationTarget(), alphaKey, {startAlpha}, {targetAlpha}, duration, timing,
        [window](const AnimationValue& v) {
            if (window->exists()) window->setAlpha(v[0]);
        },
        [completion = std::move(completion)](bool) {
            // Unlike in fadeOut, this runs without an exists() check, so the completion has to
            // cope with a destroyed window.
            if (completion) completion();
        }));
}

double shakeOffset(double fraction, double offset) {
    // Five equal-time legs through start, +o, -o, +o, -o, start.
    static constexpr double stops[] = {0, 1, -1, 1, -1, 0};
    // Scales the fraction to 0..5, where the whole part picks the leg and the rest is the way
    // along it. With fraction 0.25 and offset 10, f is 1.25: a quarter of the way from +1 to -1 is
    // 0.5, giving 5. A non-finite fraction counts as the end and gives 0.
    const double f = std::clamp(std::isfinite(fraction) ? fraction : 1.0, 0.0, 1.0) * 5;
    // At fraction 1, f is 5; the cap keeps leg + 1 inside the array and makes t 1, which lands on
    // the final stop.
    const int leg = std::min(4, int(f));
    const double t = f - leg;
    return (stops[leg] + (stops[leg + 1] - stops[leg]) * t) * offset;
}

AnimationHandle shake(const std::shared_ptr<FadableWindow>& window, Animator& animator, double amount,
                      double duration) {
    const Rect start = window->frame();
    // The amount is a share of the window's height: 0.05 of a 200 high window swings it by 10.
    const double offset = amount * start.height;
    return animator.animate(window->animationTarget(), originKey, {0}, {1}, duration, timingLinear(),
                            [window, start, offset](const AnimationValue& v) {
                                if (!window->exists()) return;
                                // Each step is measured from the captured start frame, so offsets
                                // do not add up and the last one puts the window back.
                                Rect frame = start;
                                frame.y = start.y + shakeOffset(v[0], offset);
                                window->setFrame(frame);
                            });
}

namespace {

// Holds no lasting reference, so a fade does not keep its window alive. The methods that touch the
// window use the raw pointer; delayed callers must ask exists() first.
class GtkFadableWindow final : public FadableWindow {
  public:
    explicit GtkFadableWindow(GtkWindow* window) : window_(window) {
        g_weak_ref_init(&ref_, window);
        destroyId_ = g_signal_connect_swapped(
            window, "destroy", G_CALLBACK(+[](bool* destroyed) { *destroyed = true; }), destroyed_.get());
    }
    ~GtkFadableWindow() override {
        // The weak reference yields a temporary strong one, or null once the window is gone. The
        // handler must be disconnected before destroyed_ is freed, as a window outliving this
        // object would write through a dangling pointer.
        if (const auto object = GRef<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(&ref_)))) {
            // Disposal removes a window's handlers by itself, and disconnecting a missing one
            // makes GLib warn.
            if (g_signal_handler_is_connected(object.get(), destroyId_))
                g_signal_handler_disconnect(object.get(), destroyId_);
        }
        g_weak_ref_clear(&ref_);
    }

    const void* animationTarget() const override { return window_; }
    bool exists() const override {
        // A destroyed window can stay in memory while others hold references, so the weak
        // reference alone would still report it as existing.
        if (*destroyed_) return false;
        return bool(GRef<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(const_cast<GWeakRef*>(&ref_)))));
    }
    double alpha() const override { return gtk_widget_get_opacity(GTK_WIDGET(window_)); }
    void setAlpha(double alpha) override { gtk_widget_set_opacity(GTK_WIDGET(window_), alpha); }
    Rect frame() const override { return windowFrame(window_); }
    void setFrame(const Rect& frame) override { setWindowFrame(window_, frame); }
    void present(PresentationFunction how) override { tav::present(window_, how); }
    void dismiss(CloseFunction how) override { tav::dismiss(window_, how); }

  private:
    GtkWindow* window_;
    // GLib tracks a weak reference by its address, so this object must stay where it was built;
    // make_shared constructs it in place.
    GWeakRef ref_;
    std::unique_ptr<bool> destroyed_ = std::make_unique<bool>(false);
    unsigned long destroyId_ = 0;
};

} // namespace

std::shared_ptr<FadableWindow> fadableWindow(GtkWindow* window) { return std::make_shared<GtkFadableWindow>(window); }

void present(GtkWindow* window, PresentationFunction how) {
    // A fade-out still running would otherwise put the window away again when it ends.
    cancelFadeOut(window);
    switch (how) {
    case PresentationFunction::makeKey:
    case PresentationFunction::makeKeyAndOrderFront:
        // The triggering event's time lets the window manager hand over the focus.
        gtk_window_present_with_time(window, gtk_get_current_event_time());
        break;
    case PresentationFunction::orderFront:
    case PresentationFunction::orderFrontRegardless: {
        // Showing a window normally gives it the focus. The flag is turned off just for the show,
        // then put back to the caller's setting.
        const bool focusOnMap = gtk_window_get_focus_on_map(window);
        gtk_window_set_focus_on_map(window, FALSE);
        gtk_widget_show(GTK_WIDGET(window));
        gtk_window_set_focus_on_map(window, focusOnMap);
        // Showing a window that is already visible changes nothing, so it is raised explicitly.
        if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window))) gdk_window_raise(gdkWindow);
        break;
    }
    }
}

void dismiss(GtkWindow* window, CloseFunction how) {
    // With none the window stays up, and a fade-out running on it carries on.
    if (how != CloseFunction::none) cancelFadeOut(window);
    switch (how) {
    case CloseFunction::none:
        break;
    case CloseFunction::orderOut:
    case CloseFunction::close:
        gtk_widget_hide(GTK_WIDGET(window));
        break;
    case CloseFunction::performClose:
        // Acts like the user's close button: a delete-event handler can refuse it, while the hide
        // above takes effect at once.
        gtk_window_close(window);
        break;
    }
}

FadeHandle fadeIn(GtkWindow* window) {
    return fadeIn(fadableWindow(window), Animator::shared(), 0, Rect{}, Rect{},
                  PresentationFunction::makeKeyAndOrderFront, fadeDuration, timingDefault(), 1);
}

FadeHandle fadeOut(GtkWindow* window, std::function<void()> completion) {
    return fadeOut(fadableWindow(window), Animator::shared(), fadeDuration, timingDefault(), 0, CloseFunction::orderOut,
                   true, 1.0, std::move(completion));
}

void cancelFadeOut(GtkWindow* window) { cancelFadeOut(static_cast<const void*>(window)); }

AnimationHandle shake(GtkWindow* window, double amount, double duration) {
    return shake(fadableWindow(window), Animator::shared(), amount, duration);
}

} // namespace tav
