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
// has, else why it did not. An instance that went without answering, or was going (a crash the program is
// started again after), is followed: the launch waits up to `kComeBackSeconds` for the next instance to hold
// the name and hands over to that one. None at all holding it counts as one that went.
std::optional<std::string> handOverToRunning(GDBusConnection* bus, const std::string& appID,
                                             const std::vector<std::string>& addresses);

// Where a launch that could not claim the program (platform/ProgramClaim) found it: another launch's program
// runs, starts, quits or is being started again after a crash.
enum class ProgramFound {
    OnTheBus,    // it holds its name: hand over to it
    ClaimedHere, // it ended for good, and this launch now holds the claim: run as the program
    NotInTime,   // neither within `kComeBackSeconds`
};
ProgramFound waitForTheProgram(GDBusConnection* bus, const std::string& appID);

// A restart after a crash takes the name again within a second; a start on a loaded machine, a few.
inline constexpr double kComeBackSeconds = 15;

} // namespace tav
