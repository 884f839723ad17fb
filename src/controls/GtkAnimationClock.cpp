/*
 * Drives the shared Animator from GTK tick callbacks. While frames are wanted for a widget, one
 * Watch holds its tick callback and two signal handlers: ticks go to Animator::tick, and unmap or
 * destroy goes to settle(), which ends the widget's animations, drops the watch and posts their
 * completions to the main loop.
 */
#include "controls/GtkAnimationClock.hpp"

#include "platform/Scheduler.hpp"

#include <gtk/gtk.h>

namespace tav {

Animator& Animator::shared() {
    // Built before the animator that refers to it, and so destroyed after it.
    static GtkAnimationClock clock;
    static Animator animator(clock);
    static const bool attached = (clock.attach(animator), true);
    (void)attached;
    return animator;
}

// Microseconds to seconds: 2500000 becomes 2.5.
double GtkAnimationClock::now() const { return double(g_get_monotonic_time()) / 1e6; }

void GtkAnimationClock::wantFrames(const void* target, bool wanted) {
    if (!wanted) {
        release(target);
        return;
    }
    // A second tick callback on the same widget would tick its animations twice a frame.
    if (watches_.contains(target)) return;
    auto* widget = GTK_WIDGET(const_cast<void*>(target));
    Watch watch;
    watch.tickId = gtk_widget_add_tick_callback(
        widget,
        [](GtkWidget* w, GdkFrameClock*, gpointer data) -> gboolean {
            auto* self = static_cast<GtkAnimationClock*>(data);
            if (self->animator_) self->animator_->tick(w);
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
    watch.unmapId = g_signal_connect(widget, "unmap", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                                         static_cast<GtkAnimationClock*>(data)->settle(w, false);
                                     }),
                                     this);
    watch.destroyId = g_signal_connect(
        widget, "destroy",
        G_CALLBACK(+[](GtkWidget* w, gpointer data) { static_cast<GtkAnimationClock*>(data)->settle(w, true); }), this);
    watches_[target] = watch;
    // A widget that is not showing gets no frames: land its animations instead of leaving them hanging.
    if (!gtk_widget_get_mapped(widget)) {
        // By the time this runs the widget may be mapped or gone. The watch is looked up first
        // because destroy removes it, and without it the pointer must not be used.
        MainLoopScheduler::shared().post([this, target] {
            if (watches_.contains(target) && !gtk_widget_get_mapped(GTK_WIDGET(const_cast<void*>(target))))
                settle(target, false);
        });
    }
}

// Does nothing for an unwatched target, so settle() can call it even if the animator has already
// given up the frames.
void GtkAnimationClock::release(const void* target) {
    auto it = watches_.find(target);
    if (it == watches_.end()) return;
    auto* widget = GTK_WIDGET(const_cast<void*>(target));
    gtk_widget_remove_tick_callback(widget, it->second.tickId);
    g_signal_handler_disconnect(widget, it->second.unmapId);
    g_signal_handler_disconnect(widget, it->second.destroyId);
    watches_.erase(it);
}

void GtkAnimationClock::settle(const void* target, bool destroyed) {
    if (!animator_) return;
    auto completions = destroyed ? animator_->abandonTarget(target) : animator_->finishTarget(target);
    release(target);
    if (completions.empty()) return;
    // Completions run from the main loop, outside the unmap or destroy handler, when the widget is
    // no longer in the middle of that change.
    MainLoopScheduler::shared().post([completions = std::move(completions)] {
        for (const auto& c : completions)
            c();
    });
}

} // namespace tav
