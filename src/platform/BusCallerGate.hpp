#pragma once
// Keeps callers of another user away from the program's objects on its bus: the application's own interfaces
// (activation, opened addresses, actions) and ours. A bus that admits other users would otherwise let their
// processes open workspaces and slide the pads. A call from a sender the bus has not yet named the uid of is
// held until it has: then it goes on to its object, or is refused with AccessDenied.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace tav {

class BusCallerGate {
  public:
    // Watches calls to `objectPath` and the paths below it. Installed before the application takes its
    // name, so no call reaches an object unchecked.
    BusCallerGate(GDBusConnection* connection, std::string objectPath);
    ~BusCallerGate();
    BusCallerGate(const BusCallerGate&) = delete;
    BusCallerGate& operator=(const BusCallerGate&) = delete;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace tav
