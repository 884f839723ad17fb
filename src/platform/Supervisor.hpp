#pragma once
// The program runs in a child of the launched process, which starts it again when it crashes: the engine aborts
// the whole program when a web process dies in its first moments, whatever the program does, and the program
// then comes back by itself with what it had stored. The launched process keeps the id its caller knows: it
// passes on the signals that ask the program to end, and ends as the program did.

namespace tav {

// Run from the executable's pre-initialisation, before any library has set itself up: the engine's library
// starts a thread as it does, which a child forked later would lack. Returns in the child, where the program
// then starts as usual; the supervising process never returns. Uses nothing but the C library.
void superviseFromHere();

// How often the program crashed in a row just before this run; 0 on a launch.
int crashesBeforeThisRun();

} // namespace tav
