#pragma once
// Starts this program again once the running instance has ended; the caller ends it.
#include "platform/ProcessSpawner.hpp"

#include <string>
#include <vector>

namespace tav {

class Relauncher {
  public:
    explicit Relauncher(ProcessSpawner& spawner) : spawner_(spawner) {}

    // False when no new instance could be arranged; the caller then keeps running.
    bool relaunch();

    // This process's own command line, its first entry the resolved program file.
    static std::vector<std::string> currentCommandLine();
    // The resolved program file, empty when unknown.
    static std::string programPath();

  private:
    ProcessSpawner& spawner_;
};

} // namespace tav
