#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tav {

// One sidebar entry. Groups without workspaceID are of the older per-service form (domainID + workspaces).
struct WorkspaceGroup {
    std::optional<std::string> domainID;
    std::optional<std::string> workspaceID;
    std::vector<std::string> workspaces;

    bool operator==(const WorkspaceGroup&) const = default;
};

} // namespace tav
