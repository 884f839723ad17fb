#pragma once
// Fading windows in and out through their alpha, putting them away afterwards, and shaking them.
// The fades work on a FadableWindow so their ordering rules need no display; GTK windows get one from
// fadableWindow().
#include "controls/Animator.hpp"
#include "platform/Geometry.hpp"

#include <functional>
#include <memory>

typedef struct _GtkWindow GtkWindow;

namespace tav {

enum class PresentationFunction { makeKey, makeKeyAndOrderFront, orderFront, orderFrontRegardless };
enum class CloseFunction { none, orderOut, close, performClose };

class FadableWindow {
  public:
    virtual ~FadableWindow() = default;
    virtual const void* animationTarget() const = 0;
    // False once the window was destroyed.
    virtual bool exists() const = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual void present(PresentationFunction how) = 0;
    virtual void dismiss(CloseFunction how) = 0;
};

// A running fade. cancel() stops it where it is and drops its close step and completion.
class FadeHandle {
  public:
    FadeHandle() = default;
    explicit FadeHandle(AnimationHandle animation) : animation_(std::move(animation)) {}
    bool isRunning() const { return animation_.isActive(); }
    void cancel() { animation_.cancel(); }

  private:
    AnimationHandle animation_;
};

// Once the fade ends (or another alpha animation replaces it) and the window still exists: the close
// function, then the restored alpha when asked, then the completion. A destroyed window gets nothing.
FadeHandle fadeOut(const std::shared_ptr<FadableWindow>& window, Animator& animator, double duration,
                   const TimingFunction& timing, double targetAlpha, CloseFunction close, bool restoreAlpha,
                   double alphaToRestore, std::function<void()> completion = {});

// Sets the start alpha, takes the frame when it differs from the reference frame, presents, then animates.
// A fade-out still running on the window is cancelled first, so it cannot put the shown window away.
FadeHandle fadeIn(const std::shared_ptr<FadableWindow>& window, Animator& animator, double startAlpha,
                  const Rect& frame, const Rect& referenceFrame, PresentationFunction how, double duration,
                  const TimingFunction& timing, double targetAlpha, std::function<void()> completion = {});

// Stops a running fade-out of the window without its close step or completion.
void cancelFadeOut(const void* animationTarget);

// The vertical offset along the shake path (up, down, up, down, back) at a fraction of the duration.
double shakeOffset(double fraction, double offset);
AnimationHandle shake(const std::shared_ptr<FadableWindow>& window, Animator& animator, double amount, double duration);

// GTK windows.
std::shared_ptr<FadableWindow> fadableWindow(GtkWindow* window);
void present(GtkWindow* window, PresentationFunction how);
void dismiss(GtkWindow* window, CloseFunction how);
// The action forms: 0.25 s on the default curve; fade-in from 0 to 1 presenting key and in front; fade-out
// to 0, then hidden with its alpha back at 1.
FadeHandle fadeIn(GtkWindow* window);
FadeHandle fadeOut(GtkWindow* window, std::function<void()> completion = {});
void cancelFadeOut(GtkWindow* window);
AnimationHandle shake(GtkWindow* window, double amount, double duration);

} // namespace tav
