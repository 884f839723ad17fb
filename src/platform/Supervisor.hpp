#pragma once
// The program runs in a child of the launched process, which starts it again when it crashes: the engine aborts
// the whole program when a web process dies in its first moments, whatever the program does, and the program
// then comes back by itself with what it had stored. The launched process keeps the id its caller knows: it
// passes on the signals that ask the program to end, and ends as the program did.

namespace tav {

// Run from the executable's pre-initialisation, before any library has set itself up: the engine's library
// starts a thread as it does, which a child forked later would lack. Returns in the child, where the program
// then starts as usual; the supervising process never returns. Uses nothing but the C library, and not even
// all of that: its environment (getenv) is set up after this runs, so the launch's is passed in.
void superviseFromHere(char** environment);

// How often the program crashed in a row just before this run; 0 on a launch.
int crashesBeforeThisRun();

// Tells the supervising process that the program has begun to quit: a crash from now until it ends is the
// quit's end, not a fault to start it again after. Any number of times, from any road to the quit; does
// nothing without a supervising process.
void tellQuitBegun();

// Set to anything but 0, the program runs in the launched process and nothing starts it again: for debuggers
// and tools that want the program's one process.
inline constexpr const char* kNoSupervisionVariable = "TAV_NO_CRASH_RESTART";
// Set by the supervising process when it gives up: the program is run only to post this text in a desktop note
// that it stopped.
inline constexpr const char* kCrashNoteVariable = "TAV_CRASH_NOTE";
// Set to anything but 0, for tests of what meets the program between a crash and its restart: the supervising
// process stops itself (SIGSTOP) before it starts the program again, as at a breakpoint, until it is continued.
inline constexpr const char* kStopBeforeRestartVariable = "TAV_TEST_STOP_BEFORE_RESTART";

} // namespace tav
