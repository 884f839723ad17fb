#pragma once
// Keeps callers of another user away from everything the program exports on its bus connection: the
// application's own interfaces (activation, opened addresses, actions), ours, the tray item and what the
// toolkit adds (its profiler). A bus that admits other users would otherwise let their processes open
// workspaces, slide the pads or start a profile. A call from a sender the bus has not yet named the uid of
// is held until it has: then it goes on to its object, or is refused with AccessDenied. The gate asks and
// decides on a context of its own, so a main thread busy starting up holds a caller only for the turn that
// runs the call's object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;

namespace tav {

class BusCallerGate {
  public:
    // Watches every method call that arrives on the connection, whatever its object. Installed before the
    // application takes its name, so no call reaches an object unchecked. `decisions` is the context the gate
    // asks the bus and passes calls on from (a ContextThread's), which must outlive the gate.
    BusCallerGate(GDBusConnection* connection, GMainContext* decisions);
    ~BusCallerGate();
    BusCallerGate(const BusCallerGate&) = delete;
    BusCallerGate& operator=(const BusCallerGate&) = delete;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace tav
