#pragma once
// Previous, next and numbered workspaces in sidebar order. Eligible: not the index page and not in full
// screen. Previous stops at the first eligible workspace; next wraps around.
#include "state/WorkspaceGroup.hpp"
#include "state/WorkspaceRuntimeInfo.hpp"

#include <map>
#include <string>
#include <vector>

namespace tav::workspaces {

using RuntimeInfos = std::map<std::string, WorkspaceRuntimeInfo>;

std::string previousWorkspace(const std::vector<WorkspaceGroup>& groups, const RuntimeInfos& runtime,
                              const std::string& workspaceID);
std::string nextWorkspace(const std::vector<WorkspaceGroup>& groups, const RuntimeInfos& runtime,
                          const std::string& workspaceID);
// 0 is the index page; n counts groups whose domain id is not the index page's. Empty past the end.
std::string workspaceNumber(const std::vector<WorkspaceGroup>& groups, int number);

} // namespace tav::workspaces
