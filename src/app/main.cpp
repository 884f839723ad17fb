// Entry point: one instance per user session (D-Bus), always on GDK's X11 backend, because absolute
// window placement, global hotkeys and the edge trackers need X11. The launched process forks before `main`,
// from the executable's pre-initialisation (platform/Supervisor): the program runs in the child, which is
// started again when it crashes; TAV_NO_CRASH_RESTART=1 keeps it in the launched process.
#include "app/TavlorenApp.hpp"
#include "platform/CrashNote.hpp"
#include "platform/Supervisor.hpp"

#include <cstdlib>

namespace {

void superviseEarly(int, char**, char** environment) { tav::superviseFromHere(environment); }

// Runs before every library's own set-up, which only the supervised child goes through.
[[gnu::section(".preinit_array"), gnu::used]] void (*const kSuperviseEarly)(int, char**, char**) = superviseEarly;

} // namespace

int main(int argc, char* argv[]) {
    // Run again by the supervising process once it gave up, only to say so.
    if (const char* note = std::getenv(tav::kCrashNoteVariable)) return tav::postCrashNote(note);
    const int crashes = tav::crashesBeforeThisRun();
    // Started again as a plain launch: the addresses it was handed are stored by then.
    return tav::runTavloren(crashes > 0 ? 1 : argc, argv, crashes);
}
