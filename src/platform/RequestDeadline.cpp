#include "platform/RequestDeadline.hpp"

#include <gio/gio.h>

namespace tav {

RequestDeadline::RequestDeadline(double seconds, Scheduler& scheduler)
    : cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {
    // The scheduler counts milliseconds: a seconds timeout would be rounded to a shared second boundary and
    // could end an exchange early. The timer is stopped before the cancellable goes.
    timer_ = scheduler.schedule(seconds, [cancellable = cancellable_.get()] { g_cancellable_cancel(cancellable); });
}

RequestDeadline::~RequestDeadline() { timer_.cancel(); }

void RequestDeadline::cancel() {
    timer_.cancel();
    g_cancellable_cancel(cancellable_.get());
}

} // namespace tav
