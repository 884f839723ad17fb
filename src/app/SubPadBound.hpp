#pragma once
// How many sub pads a workspace keeps: every one is a window, a web process and a record that comes back at
// each start, so a page that opens windows without end must not pile them up.
#include "state/PadInfo.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace tav {

inline constexpr std::size_t kMaxSubPadsPerWorkspace = 20;

// The workspace's sub pads past the bound, oldest first (the stored order is the order they opened in). `keep`:
// a pad that never goes, such as the one whose page asks for the window; the next oldest goes in its place.
std::vector<std::string> subPadsPastBound(const PadInfoMap& pads, const std::string& workspaceID,
                                          std::size_t bound = kMaxSubPadsPerWorkspace, const std::string& keep = "");

} // namespace tav
