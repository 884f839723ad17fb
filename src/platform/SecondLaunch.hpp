#pragma once
// A second launch hands what it was started with (addresses, or nothing: a reopen) to the running instance
// and waits for the answer. GApplication's own forwarding sends and forgets: a launch whose address the
// running instance never took, because it was killed or hung, would end as if it had. And GApplication's Open
// answers nothing, so the running program answers addresses on an interface of its own beside it, with why it
// refused one; a launch asks a program from before that interface the old way.
#include "platform/GOwned.hpp"

#include <functional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace tav {

// The address texts GApplication makes of a command line's arguments (the program's name left out).
std::vector<std::string> launchAddresses(const std::vector<std::string>& arguments);

struct HandOver {
    enum class Outcome { Answered, Refused, NoAnswer };
    Outcome outcome = Outcome::Answered;
    // Why the running program opened no address, or why no answer came.
    std::string why;
};

// Waits, at most the bus's usual 25 seconds, for the instance that holds `appID` to answer. An instance that
// went without answering, or was going (a crash the program is started again after), is followed: the launch
// waits up to `kComeBackSeconds` for the next instance to hold the name and hands over to that one. None at
// all holding it counts as one that went.
HandOver handOverToRunning(GDBusConnection* bus, const std::string& appID, const std::vector<std::string>& addresses);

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

// The running program's side: answers a launch's addresses on the application's object path. Made before the
// application takes its name, so no launch meets a program without it.
class LaunchAnswers {
  public:
    // Opens the addresses (the first counts) and answers why nothing opened, or "" once it did.
    // `platformData` is the launch's, as GApplication's own Open hands it on (its startup notification).
    using Open = std::function<std::string(const std::vector<std::string>& addresses, GVariant* platformData)>;

    LaunchAnswers(GDBusConnection* connection, const std::string& appID, Open open);
    ~LaunchAnswers();
    LaunchAnswers(const LaunchAnswers&) = delete;
    LaunchAnswers& operator=(const LaunchAnswers&) = delete;

    static constexpr const char* kInterface = "app.tavloren.Tavloren.Launch";

  private:
    Open open_;
    GRef<GDBusConnection> connection_;
    unsigned registration_ = 0;
};

} // namespace tav
