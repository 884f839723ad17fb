#include "platform/CrashRestarts.hpp"

namespace tav {

bool CrashRestarts::restart(const ProgramEnd& end, bool askedToEnd) {
    if (askedToEnd || !isCrash(end.signal)) return false;
    inARow_ = end.ranSeconds >= kSteadySeconds ? 1 : inARow_ + 1;
    return inARow_ <= kMostInARow;
}

} // namespace tav
