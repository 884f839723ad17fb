#pragma once
// The stored documents of a run with `count` workspaces, one main pad each, written into a fresh configuration
// home before the benchmark starts the program.
#include <functional>
#include <string>

namespace tav::bench {

struct StoredWorkspaces {
    int count = 1;
    bool privateMode = false;
    // The address of workspace i's main pad.
    std::function<std::string(int)> address;
    // The workspace shown at start, by index; the pads start slid in.
    int focused = 0;
};

void storeWorkspaces(const std::string& configHome, const StoredWorkspaces& stored);

} // namespace tav::bench
