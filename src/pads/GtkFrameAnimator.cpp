/*
 * Runs timed animations as a chain of GLib callbacks: each tick works out the elapsed share of the
 * duration, passes the eased value to the step, and ends the run with the completion once the
 * share reaches 1. Ticks come from the window's frame clock while it is mapped and from a timer
 * otherwise, and the callbacks switch between the two as the window maps or unmaps. The sources
 * hold only weak pointers, so the caller must keep the returned handle; dropping it stops the
 * steps without a completion.
 */
#include "pads/GtkFrameAnimator.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace tav {

namespace {

class GtkAnimation final : public FrameAnimation, public std::enable_shared_from_this<GtkAnimation> {
  public:
    GtkAnimation(Gtk::Widget& window, GtkFrameAnimator::Stats& stats, double seconds, TimingFunction curve,
                 std::function<void(double)> step, std::function<void(bool)> completion)
        : window_(window),
          stats_(stats),
          seconds_(std::max(seconds, 0.0)),
          curve_(curve),
          step_(std::move(step)),
          completion_(std::move(completion)),
          start_(g_get_monotonic_time()) {}

    ~GtkAnimation() override { stopSources(); }

    // Kept apart from the constructor because arm() needs shared_from_this(), which works only
    // once a shared_ptr owns the object.
    void begin() { arm(); }

    void supersede() override { end(false); }
    bool isRunning() const override { return running_; }

  private:
    void arm() {
        if (!running_) return;
        // At most one source is armed: setting up either kind removes the other, and an id that is
        // already set is left alone.
        if (window_.get_mapped()) {
            if (tickID_ == 0) {
                removeTimer();
                tickID_ = gtk_widget_add_tick_callback(
                    GTK_WIDGET(window_.gobj()), &GtkAnimation::onTick,
                    new std::weak_ptr<GtkAnimation>(shared_from_this()),
                    [](gpointer data) { delete static_cast<std::weak_ptr<GtkAnimation>*>(data); });
            }
        } else if (timerID_ == 0) {
            removeTick();
            timerID_ = g_timeout_add_full(
                G_PRIORITY_DEFAULT, 16, &GtkAnimation::onTimer, new std::weak_ptr<GtkAnimation>(shared_from_this()),
                [](gpointer data) { delete static_cast<std::weak_ptr<GtkAnimation>*>(data); });
        }
    }

    // The running source's id is cleared while it runs, so nothing removes it from inside itself.
    static gboolean onTick(GtkWidget*, GdkFrameClock* clock, gpointer data) {
        auto self = static_cast<std::weak_ptr<GtkAnimation>*>(data)->lock();
        if (!self) return G_SOURCE_REMOVE;
        ++self->stats_.clockTicks;
        const guint id = std::exchange(self->tickID_, 0);
        if (!self->advance(gdk_frame_clock_get_frame_time(clock))) return G_SOURCE_REMOVE;
        if (self->window_.get_mapped()) {
            self->tickID_ = id;
            return G_SOURCE_CONTINUE;
        }
        self->arm(); // unmapped by the step: no more frame ticks
        return G_SOURCE_REMOVE;
    }

    static gboolean onTimer(gpointer data) {
        auto self = static_cast<std::weak_ptr<GtkAnimation>*>(data)->lock();
        if (!self) return G_SOURCE_REMOVE;
        ++self->stats_.timerTicks;
        const guint id = std::exchange(self->timerID_, 0);
        if (!self->advance(g_get_monotonic_time())) return G_SOURCE_REMOVE;
        if (!self->window_.get_mapped()) {
            self->timerID_ = id;
            return G_SOURCE_CONTINUE;
        }
        self->arm(); // mapped now: move to the frame clock
        return G_SOURCE_REMOVE;
    }

    // Runs one step; answers whether the animation goes on.
    bool advance(gint64 now) {
        // The step or completion may drop the caller's handle; this one keeps the members alive
        // until the return.
        auto keep = shared_from_this();
        if (!running_) return false;
        const double elapsed = double(now - start_) / 1e6;
        // With a duration of 0.25 seconds, 125000 microseconds elapsed give x = 0.5, and a frame
        // at 0.3 seconds is cut to 1. A zero duration goes straight to 1 on the first tick, with
        // no division.
        const double x = seconds_ <= 0 ? 1.0 : std::clamp(elapsed / seconds_, 0.0, 1.0);
        const gint64 before = g_get_monotonic_time();
        if (step_) step_(x >= 1 ? 1.0 : curve_.value(x));
        const double ms = double(g_get_monotonic_time() - before) / 1000.0;
        if (steps_++ == 0)
            stats_.firstStepMs = ms;
        else
            stats_.laterStepsMs.push_back(ms);
        // If the step superseded the run, this does nothing: the completion has already had false.
        if (x >= 1) end(true);
        return running_;
    }

    void end(bool finished) {
        if (!running_) return;
        // Cleared before the completion runs, so the completion sees the run as over and a second
        // end() returns at once.
        running_ = false;
        stopSources();
        step_ = nullptr;
        if (auto done = std::move(completion_)) done(finished);
    }

    void removeTick() {
        if (tickID_) gtk_widget_remove_tick_callback(GTK_WIDGET(window_.gobj()), tickID_);
        tickID_ = 0;
    }
    void removeTimer() {
        if (timerID_) g_source_remove(timerID_);
        timerID_ = 0;
    }
    void stopSources() {
        removeTick();
        removeTimer();
    }

    // The window must outlive the animation, whose destructor may still remove a tick callback
    // from it.
    Gtk::Widget& window_;
    GtkFrameAnimator::Stats& stats_;
    double seconds_;
    TimingFunction curve_;
    std::function<void(double)> step_;
    std::function<void(bool)> completion_;
    gint64 start_;
    bool running_ = true;
    int steps_ = 0;
    guint tickID_ = 0;
    guint timerID_ = 0;
};

} // namespace

std::shared_ptr<FrameAnimation> GtkFrameAnimator::animate(double seconds, TimingFunction curve,
                                                          std::function<void(double)> step,
                                                          std::function<void(bool)> completion) {
    auto animation =
        std::make_shared<GtkAnimation>(window_, stats_, seconds, curve, std::move(step), std::move(completion));
    animation->begin();
    return animation;
}

} // namespace tav
