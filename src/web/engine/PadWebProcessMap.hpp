#pragma once
// Which pad web views share one set of page scripts and handlers (a top-level view and the children that
// took over its content manager), so the last one to go can tidy up after them all.
#include "web/engine/PadViewRegistry.hpp"

#include <map>
#include <vector>

namespace tav {

class PadWebProcessMap {
  public:
    PadWebProcessMap() = delete;

    using Pool = const void*;
    static void add(Pool pool, const RegisteredPad* view);
    // True when no view of the pool remains (also for a pool never seen).
    static bool remove(Pool pool, const RegisteredPad* view);
    static const std::map<Pool, std::vector<const RegisteredPad*>>& webViewsByPool();
};

} // namespace tav
