#include "app/SubPadBound.hpp"

namespace tav {

std::vector<std::string> subPadsPastBound(const PadInfoMap& pads, const std::string& workspaceID, std::size_t bound) {
    std::vector<std::string> subPads;
    for (const auto& [id, pad] : pads)
        if (pad.workspaceID == workspaceID && !pad.isMainPad) subPads.push_back(id);
    if (subPads.size() <= bound) return {};
    subPads.resize(subPads.size() - bound);
    return subPads;
}

} // namespace tav
