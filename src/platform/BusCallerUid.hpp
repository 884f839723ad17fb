#pragma once
// Whose process calls on the bus: the bus daemon names each sender's user, and only this user's own
// processes may drive the program.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace tav {

// Only a caller whose uid the bus reports, and reports as ours, may call. A caller the bus names no uid for
// (it left before it was asked) is refused too, but is not known to be another user.
enum class CallerVerdict { allowed, anotherUser, userUnknown };
CallerVerdict callerVerdict(std::optional<std::uint32_t> callerUid, std::uint32_t ownUid);
bool callerAllowed(std::optional<std::uint32_t> callerUid, std::uint32_t ownUid);

// Asks the bus for the sender's uid without waiting; `answered` runs on the calling thread's default context,
// with nothing when the bus does not say.
void askCallerUid(GDBusConnection* connection, const std::string& sender,
                  std::function<void(std::optional<std::uint32_t>)> answered);

// Who holds a well-known name: nobody, or a connection whose uid the bus names (or doesn't).
struct NameHolder {
    bool held = false;
    std::optional<std::uint32_t> uid;
};

// Asks the bus and waits for its answer: for start-up, before a main loop runs. A bus that does not answer
// counts as a holder of unknown uid.
NameHolder askNameHolder(GDBusConnection* connection, const std::string& name);

// A second launch hands its arguments (addresses among them) to the name's holder: only to this user's own.
bool mayHandOver(const NameHolder& holder, std::uint32_t ownUid);

} // namespace tav
