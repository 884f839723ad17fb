#pragma once
// A second launch hands what it was started with (addresses, or nothing: a reopen) to the running instance
// and waits for the answer. GApplication's own forwarding sends and forgets: a launch whose address the
// running instance never took, because it was killed or hung, would end as if it had.
#include <optional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace tav {

// The address texts GApplication makes of a command line's arguments (the program's name left out).
std::vector<std::string> launchAddresses(const std::vector<std::string>& arguments);

// Waits, at most the bus's usual 25 seconds, for the instance that holds `appID` to answer; nothing once it
// has, else why it did not.
std::optional<std::string> handOverToRunning(GDBusConnection* bus, const std::string& appID,
                                             const std::vector<std::string>& addresses);

} // namespace tav
