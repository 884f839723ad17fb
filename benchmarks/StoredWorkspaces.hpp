#pragma once
// The stored documents of a run with `count` workspaces, one main pad each, written into a fresh configuration
// home before the benchmark starts the program.
#include <functional>
#include <optional>
#include <string>

namespace tav::bench {

struct StoredWorkspaces {
    int count = 1;
    bool privateMode = false;
    // The address of workspace i's main pad.
    std::function<std::string(int)> address;
    // The workspace shown at start, by index; the pads start slid in. Without one no preferences are stored,
    // so the program starts as at its first launch, on the index page.
    std::optional<int> focused = 0;
};

// The id workspace i is stored under.
std::string workspaceID(int i);

// `configHome` is the folder XDG_CONFIG_HOME names for the program.
void storeWorkspaces(const std::string& configHome, const StoredWorkspaces& stored);

} // namespace tav::bench
