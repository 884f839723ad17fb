/*
 * Picks which of one workspace's sub pads to close, leaving the closing to the caller.
 */
#include "app/SubPadBound.hpp"

#include <algorithm>

namespace tav {

std::vector<std::string> subPadsPastBound(const PadInfoMap& pads, const std::string& workspaceID, std::size_t bound,
                                          const std::string& keep) {
    std::size_t count = 0;
    std::vector<std::string> closable;
    for (const auto& [id, pad] : pads) {
        if (pad.workspaceID != workspaceID || pad.isMainPad) continue;
        ++count;
        if (id != keep) closable.push_back(id);
    }
    if (count <= bound) return {};
    // With bound 0 and only the kept pad, min(0, 1) adds no empty ids.
    closable.resize(std::min(closable.size(), count - bound));
    return closable;
}

} // namespace tav
