#include "platform/PointerWalk.hpp"

namespace tav {

bool PointerWalk::overOurWindow(unsigned long root) const {
    for (int walk = 0; walk <= kMaxRestarts; ++walk) {
        unsigned long under = root;
        bool gone = false;
        for (int depth = 0; depth < kMaxDepth; ++depth) {
            const auto child = childUnderPointer(under);
            if (!child) {
                // The root cannot go away: a failure there is the server's answer for good.
                if (under == root) return false;
                gone = true;
                break;
            }
            if (*child == 0) return false;
            if (isOurs(*child)) return true;
            under = *child;
        }
        if (!gone) return false;
    }
    return false;
}

} // namespace tav
