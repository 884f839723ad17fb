/*
 * Picks a workspace id by walking the groups in their given order, with no state of its own.
 * Previous and next skip groups that cannot be shown, while numbering counts them. An empty string
 * means that no group fits.
 */
#include "app/WorkspaceNavigator.hpp"

#include "state/PadInfo.hpp"

namespace tav::workspaces {

namespace {

bool inFullscreen(const RuntimeInfos& runtime, const std::string& id) {
    auto it = runtime.find(id);
    // A workspace without a runtime entry counts as not in full screen.
    return it != runtime.end() && it->second.inFullscreen;
}

bool isIndex(const WorkspaceGroup& group) { return group.workspaceID && *group.workspaceID == kIndexPageID; }

bool eligible(const WorkspaceGroup& group, const RuntimeInfos& runtime) {
    // Older groups without a workspace id cannot be shown by id.
    if (!group.workspaceID || isIndex(group)) return false;
    return !inFullscreen(runtime, *group.workspaceID);
}

} // namespace

std::string previousWorkspace(const std::vector<WorkspaceGroup>& groups, const RuntimeInfos& runtime,
                              const std::string& workspaceID) {
    std::string first, before;
    for (const auto& group : groups) {
        if (eligible(group, runtime)) {
            first = *group.workspaceID;
            break;
        }
    }
    for (const auto& group : groups) {
        if (isIndex(group)) continue;
        if (group.workspaceID && *group.workspaceID == workspaceID) break;
        if (eligible(group, runtime)) before = *group.workspaceID;
    }
    // With A, B in full screen and C, previous from C is A, and from A it is A again, since
    // nothing came before. An id not in the list gives the last eligible group.
    return before.empty() ? first : before;
}

std::string nextWorkspace(const std::vector<WorkspaceGroup>& groups, const RuntimeInfos& runtime,
                          const std::string& workspaceID) {
    std::string wrap;
    bool found = false;
    for (const auto& group : groups) {
        if (isIndex(group)) continue;
        // Tested before found is set below, so the current group never answers as its own
        // successor here. With A, B and C all eligible, A leads to B, and C falls through to wrap,
        // which is A.
        if (found && eligible(group, runtime)) return *group.workspaceID;
        if (wrap.empty() && eligible(group, runtime)) wrap = *group.workspaceID;
        if (group.workspaceID && *group.workspaceID == workspaceID) found = true;
    }
    return wrap;
}

std::string workspaceNumber(const std::vector<WorkspaceGroup>& groups, int number) {
    if (number == 0) return kIndexPageID;
    int counted = 0;
    for (const auto& group : groups) {
        if (group.domainID && *group.domainID == kIndexPageID) continue;
        // A group without a workspace id still uses up its number and answers empty, so the later
        // numbers do not shift.
        if (++counted == number) return group.workspaceID.value_or("");
    }
    return {};
}

} // namespace tav::workspaces
