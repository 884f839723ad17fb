#pragma once
// Finds the engine's web content processes a process started, by walking /proc.
#include <sys/types.h>

#include <set>

namespace tav::test {

// The live (not zombie) web content processes started by `ancestor` or by a process it started.
std::set<int> webProcessesOf(pid_t ancestor);

// How long ago the process started, in seconds; negative when it is gone.
double secondsSinceStart(int pid);

} // namespace tav::test
