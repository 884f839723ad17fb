// Entry point: one instance per user session (D-Bus), always on GDK's X11 backend, because absolute
// window placement, global hotkeys and the edge trackers need X11. It runs in a child process that is started
// again when it crashes.
#include "app/TavlorenApp.hpp"
#include "platform/Supervisor.hpp"

namespace {

void superviseEarly(int, char**, char**) { tav::superviseFromHere(); }

// Runs before every library's own set-up, which only the supervised child goes through.
[[gnu::section(".preinit_array"), gnu::used]] void (*const kSuperviseEarly)(int, char**, char**) = superviseEarly;

} // namespace

int main(int argc, char* argv[]) {
    const int crashes = tav::crashesBeforeThisRun();
    // Started again as a plain launch: the addresses it was handed are stored by then.
    return tav::runTavloren(crashes > 0 ? 1 : argc, argv, crashes);
}
