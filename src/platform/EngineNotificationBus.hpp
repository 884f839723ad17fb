#pragma once
// The engine shows a note that a page's service worker shows by itself (no page script runs in a worker, and no
// view is told of it) over the process's shared session bus connection, straight to the notification server:
// under the engine's name, with the engine's own action and no workspace icon, unseen by the badges. On that
// connection its calls to the server are turned back to the program here. The server's capabilities are
// answered at once, so a server that is slow to start never leaves the engine without notes for the rest of
// the run; each note is handed to the program, which posts it as its own from this same connection (some
// servers tell a note's click only to the connection that posted it) and answers the engine with the number
// the server gave that post, so the server's clicks and closes still reach the worker through the engine.
// Only calls the engine made are taken: one the bus caller gate sends on for another process comes back
// under this connection's name as well, but not under a serial turned here. The program's other notes travel
// on a connection of their own (FreedesktopNotifier).
// The engine asks for the capabilities once a run, with its first such note, and waits only 20 ms for the
// answer; when a loaded machine holds the round through the bus daemon longer, it gives up its notes for the
// rest of the run and drops each one unseen. It sends that first note right after a timely answer, within
// the same turn of the main loop, so a question no note followed tells that it gave up.
#include "platform/Scheduler.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

typedef struct _GDBusMessage GDBusMessage;

namespace tav {

// What the engine's Notify call tells of a note: its texts (cut to the bounds given, `…Whole` false when cut)
// and the desktop note it replaces (one of the same tag), by the number the server gave it; 0 for none.
struct EngineDesktopNote {
    std::uint32_t replaces = 0;
    std::string title;
    bool titleWhole = true;
    std::string body;
    bool bodyWhole = true;
};

class EngineNotificationBus {
  public:
    // Tells the engine the number of the desktop note shown for its note, 0 when none was; only the first call
    // counts. When the last copy goes unanswered, the engine hears 0.
    using Answer = std::function<void(std::uint32_t desktopID)>;
    using Handler = std::function<void(const EngineDesktopNote& note, Answer answer)>;
    // The engine gave up showing these notes for the rest of the run.
    using GaveUp = std::function<void()>;

    struct Limits {
        std::size_t titleCharacters = 0;
        std::size_t bodyCharacters = 0;
    };

    // Within the engine's own wait for the server (the bus's default of 25 seconds), past which it logs a failure.
    static constexpr double kAnswerWithinSeconds = 20;

    // A call of the program's own to the server on the shared connection, sent as it is: a worker's note is
    // posted there, where the engine waits for the server's word on it.
    static void letThrough(GDBusMessage* call);

    // Watches the process's shared session connection, the one the engine uses; `handler` and `gaveUp` run on
    // the main loop.
    EngineNotificationBus(Scheduler& scheduler, Limits limits, Handler handler, GaveUp gaveUp);
    ~EngineNotificationBus();
    EngineNotificationBus(const EngineNotificationBus&) = delete;
    EngineNotificationBus& operator=(const EngineNotificationBus&) = delete;

    // Notes of the engine that came back and wait for the main loop to hand them on: a quit now drops them.
    std::size_t untakenCount() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace tav
