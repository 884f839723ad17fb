#include "support/MainLoop.hpp"

#include <glib.h>

namespace tav::test {

bool runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutSeconds * 1e6);
    bool timedOut = false;
    guint timer = g_timeout_add(
        static_cast<guint>(timeoutSeconds * 1000),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    // Conditions may depend on other processes, which send this one no event: wake up now and then.
    guint tick = g_timeout_add(
        20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    // The answer is the one the loop stopped on: asked again, a condition on another process's state (a
    // window manager placing a window) may read otherwise a moment later.
    bool met = false;
    while (!(met = condition())) {
        if (timedOut || g_get_monotonic_time() >= deadline) break;
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(tick);
    if (!timedOut) g_source_remove(timer);
    return met;
}

void runFor(double seconds) {
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * 1e6);
    runUntil([deadline] { return g_get_monotonic_time() >= deadline; }, seconds + 1);
}

} // namespace tav::test
