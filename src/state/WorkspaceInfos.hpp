#pragma once
#include "state/WorkspaceGroup.hpp"
#include "state/WorkspacePrefs.hpp"

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

namespace tav {

// Kept in stored order so a document is written back as it was read.
using WorkspacePrefsMap = tsl::ordered_map<std::string, WorkspacePrefs>;

struct WorkspaceInfos {
    std::vector<WorkspaceGroup> workspaceGroups;
    WorkspacePrefsMap workspacePrefs;

    bool operator==(const WorkspaceInfos&) const = default;
};

} // namespace tav
