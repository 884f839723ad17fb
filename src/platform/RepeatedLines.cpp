#include "platform/RepeatedLines.hpp"

#include "platform/Log.hpp"

#include <glib.h>

namespace tav {

struct RepeatedLines::State {
    std::mutex mutex;
    std::map<std::string, Kind, std::less<>> kinds;
    std::string intervalText;
};

// What an interval's timer holds: the lines may go while it is pending.
struct RepeatedLines::Pending {
    std::weak_ptr<State> state;
    std::string kind;
};

RepeatedLines::RepeatedLines(std::chrono::milliseconds interval)
    : interval_(interval),
      state_(std::make_shared<State>()) {
    const auto ms = interval.count();
    state_->intervalText = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

RepeatedLines::~RepeatedLines() {
    std::lock_guard lock(state_->mutex);
    for (const auto& [kind, entry] : state_->kinds)
        if (entry.timer) g_source_remove(entry.timer);
}

RepeatedLines& RepeatedLines::shared() {
    static RepeatedLines lines(std::chrono::seconds(10));
    return lines;
}

void RepeatedLines::warning(std::string_view kind, std::string_view message) {
    {
        std::lock_guard lock(state_->mutex);
        const auto found = state_->kinds.find(kind);
        if (found != state_->kinds.end()) {
            ++found->second.counted;
            return;
        }
        auto* pending = new Pending{state_, std::string(kind)};
        // Attached to the default context from any thread; it runs only while a kind is being counted.
        GSource* source = g_timeout_source_new(static_cast<guint>(interval_.count()));
        g_source_set_callback(source, &RepeatedLines::intervalEnded, pending,
                              [](gpointer data) { delete static_cast<Pending*>(data); });
        state_->kinds.emplace(std::string(kind), Kind{0, g_source_attach(source, nullptr)});
        g_source_unref(source);
    }
    log::warning(message);
}

int RepeatedLines::intervalEnded(void* data) {
    const auto* pending = static_cast<Pending*>(data);
    const auto state = pending->state.lock();
    if (!state) return G_SOURCE_REMOVE;
    unsigned long counted = 0;
    {
        std::lock_guard lock(state->mutex);
        const auto found = state->kinds.find(pending->kind);
        if (found == state->kinds.end()) return G_SOURCE_REMOVE;
        counted = found->second.counted;
        found->second.counted = 0;
        // A quiet interval ends the count: the next line of the kind is logged at once again.
        if (counted == 0) {
            state->kinds.erase(found);
            return G_SOURCE_REMOVE;
        }
    }
    log::warning(pending->kind + ": " + std::to_string(counted) + " more in the last " + state->intervalText);
    return G_SOURCE_CONTINUE;
}

} // namespace tav
