#pragma once
// Starting another program once this process has gone: the relaunch needs the new instance to find the old
// one's single-instance name and files released.
#include <string>
#include <vector>

namespace tav {

class ProcessSpawner {
  public:
    virtual ~ProcessSpawner() = default;
    // argv[0] is the program's path; no shell reads any of it. False when nothing could be started.
    virtual bool spawnAfterExit(const std::vector<std::string>& argv) = 0;
};

// A forked waiter that blocks on a pipe whose writing end only this process holds; the end of this process
// closes it and the waiter turns into the program by exec. Nothing polls.
class AfterExitSpawner final : public ProcessSpawner {
  public:
    bool spawnAfterExit(const std::vector<std::string>& argv) override;
};

} // namespace tav
