#pragma once
// Which launch runs the program in this session. The bus name is let go the moment the program ends, a crash
// included, while its supervising process is still about to start it again: a launch that found the name free
// then would become the program beside it. The claim is a lock the launch takes before it takes the name, on a
// file the supervising process opened before the program was forked from it, so it outlives the program and
// goes only with the supervising process (or when it decides not to start the program again).
namespace tav {

// Run by the supervising process before it forks the program (the environment is the launch's: getenv sees
// nothing yet). Without a folder to put the claim in, every claim below succeeds, and launches meet only on
// the bus.
void openProgramClaim(char** environment);

// True once this launch holds the claim (the program started again after a crash holds its supervising
// process's); false while another launch's program runs, starts, quits or is being started again after a
// crash. Never waits.
bool claimTheProgram();
// Gives the claim back: the name is held by a program that took no claim, which this launch hands over to, or
// the program is not started again.
void releaseTheProgram();

} // namespace tav
