/*
 * Groups pad views in one process-wide map under the content manager they share, so that remove
 * can tell its caller when the last one has gone.
 */
#include "web/engine/PadWebProcessMap.hpp"

#include <algorithm>

namespace tav {

namespace {
std::map<PadWebProcessMap::Pool, std::vector<const RegisteredPad*>>& registry() {
    static std::map<PadWebProcessMap::Pool, std::vector<const RegisteredPad*>> map;
    return map;
}
} // namespace

void PadWebProcessMap::add(Pool pool, const RegisteredPad* view) {
    auto& list = registry()[pool];
    // A repeated add is ignored.
    if (std::find(list.begin(), list.end(), view) == list.end()) list.push_back(view);
}

bool PadWebProcessMap::remove(Pool pool, const RegisteredPad* view) {
    auto it = registry().find(pool);
    if (it == registry().end()) return true;
    std::erase(it->second, view);
    if (!it->second.empty()) return false;
    // Empty groups are dropped, so webViewsByPool lists none.
    registry().erase(it);
    return true;
}

const std::map<PadWebProcessMap::Pool, std::vector<const RegisteredPad*>>& PadWebProcessMap::webViewsByPool() {
    return registry();
}

} // namespace tav
