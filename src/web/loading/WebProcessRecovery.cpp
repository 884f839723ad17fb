#include "web/loading/WebProcessRecovery.hpp"

#include "platform/Localization.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

double WebProcessRecovery::died(double now) {
    if (!broughtBackAt_ || now - *broughtBackAt_ >= kCalmSeconds) inARow_ = 0;
    const double pause =
        inARow_ == 0 ? 0.0 : std::min(kFirstPauseSeconds * std::pow(2.0, inARow_ - 1), kLongestPauseSeconds);
    ++inARow_;
    broughtBackAt_ = now + pause;
    return pause;
}

std::string webProcessEndReason(WebProcessEnd end) {
    switch (end) {
    case WebProcessEnd::crashed:
        return localized("The page's web process crashed.");
    case WebProcessEnd::memoryLimit:
        return localized("The page used too much memory and was stopped.");
    case WebProcessEnd::ended:
        break;
    }
    return localized("The page's web process was ended.");
}

} // namespace tav
