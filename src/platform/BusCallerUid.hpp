#pragma once
// Whose process calls on the bus: the bus daemon names each sender's user, and only this user's own
// processes may drive the program.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace tav {

// Only a caller whose uid the bus reports, and reports as ours, may call.
bool callerAllowed(std::optional<std::uint32_t> callerUid, std::uint32_t ownUid);

// Asks the bus for the sender's uid without waiting; `answered` runs on the main context, with nothing when
// the bus does not say.
void askCallerUid(GDBusConnection* connection, const std::string& sender,
                  std::function<void(std::optional<std::uint32_t>)> answered);

} // namespace tav
