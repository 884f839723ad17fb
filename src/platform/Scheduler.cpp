/*
 * Runs callbacks at most once on GLib's default main context, from a timeout or an idle source,
 * and hands back a handle that can cancel them. The public calls only choose a source and its
 * priority; attach then ties source, callback and handle together through one shared state.
 * Whichever comes first, firing or cancelling, clears the pending flag, and the other then does
 * nothing.
 */
#include "platform/Scheduler.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>

#include <cmath>

namespace tav {

void TimerHandle::cancel() {
    if (!state_ || !state_->pending) return;
    state_->pending = false;
    if (auto hook = std::move(state_->cancelHook)) hook();
}

MainLoopScheduler& MainLoopScheduler::shared() {
    static MainLoopScheduler instance;
    return instance;
}

double MainLoopScheduler::now() const { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

namespace {

struct Pending {
    std::shared_ptr<TimerHandle::State> state;
    std::function<void()> action;
};

gboolean fire(gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    if (pending->state->pending) {
        pending->state->pending = false;
        // The source owns Pending, Pending shares the state, and the hook in the state holds the
        // source: dropping the hook breaks that cycle.
        pending->state->cancelHook = nullptr;
        auto action = std::move(pending->action);
        if (action) action();
    }
    return G_SOURCE_REMOVE;
}

TimerHandle attach(GSourceBox source, std::function<void()> action) {
    auto state = std::make_shared<TimerHandle::State>();
    auto* pending = new Pending{state, std::move(action)};
    g_source_set_callback(source.get(), fire, pending, [](gpointer data) { delete static_cast<Pending*>(data); });
    g_source_attach(source.get(), g_main_context_default());
    // The hook keeps the reference the source was made with, so cancelling after the source ran (and the loop
    // let it go) is safe.
    state->cancelHook = [holder = std::shared_ptr<GSource>(std::move(source))] {
        if (!g_source_is_destroyed(holder.get())) g_source_destroy(holder.get());
    };
    return TimerHandle(state);
}

} // namespace

TimerHandle MainLoopScheduler::schedule(double seconds, std::function<void()> action) {
    // 0.25 becomes 250 ms; zero, negative, NaN and infinite delays become 0, due at once.
    const double ms = std::isfinite(seconds) && seconds > 0 ? std::round(seconds * 1000.0) : 0.0;
    GSourceBox source(g_timeout_source_new(static_cast<guint>(ms)));
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    return attach(std::move(source), std::move(action));
}

TimerHandle MainLoopScheduler::post(std::function<void()> action) {
    GSourceBox source(g_idle_source_new());
    // A new idle source has the lower idle priority; raising it puts posts level with timers.
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    return attach(std::move(source), std::move(action));
}

TimerHandle MainLoopScheduler::whenIdle(std::function<void()> action) {
    GSourceBox source(g_idle_source_new());
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT_IDLE);
    return attach(std::move(source), std::move(action));
}

} // namespace tav
