/*
 * Computes when a page may load again, purely from times the caller passes in; no timer runs here.
 * died() or holdFirstLoad() begins a wait, and loadAsked() or broughtBack() ends it.
 * PagesAfterRestart gives its pages one shared deadline.
 */
#include "web/loading/WebProcessRecovery.hpp"

#include "platform/Localization.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

// Gives 2, 5, 10 and 20 seconds for deaths 1 to 4; the eighth would be 320 and is capped at 300.
double WebProcessRecovery::pauseAfter(int inARow) {
    if (inARow <= 1) return kShortestPauseSeconds;
    return std::min(kSecondPauseSeconds * std::pow(2.0, inARow - 2), kLongestPauseSeconds);
}

double WebProcessRecovery::died(double now) {
    // A first death at 100 plans the return for 102: another at 161 counts as the second, one at
    // 162 as a first again.
    if (!broughtBackAt_ || now - *broughtBackAt_ >= kCalmSeconds) inARow_ = 0;
    const double pause = pauseAfter(++inARow_);
    // Counted from the pause's end unless something brings the page back sooner.
    broughtBackAt_ = now + pause;
    waiting_ = true;
    earliest_ = now + kShortestPauseSeconds;
    return pause;
}

void WebProcessRecovery::holdFirstLoad(double now, double until) {
    waiting_ = true;
    earliest_ = std::min(now + kShortestPauseSeconds, until);
}

std::optional<double> WebProcessRecovery::loadAsked(double now) {
    if (!waiting_) return std::nullopt;
    if (now < earliest_) return earliest_;
    broughtBack(now);
    return std::nullopt;
}

void WebProcessRecovery::broughtBack(double now) {
    if (waiting_ && inARow_ > 0) broughtBackAt_ = now;
    waiting_ = false;
}

std::optional<double> PagesAfterRestart::firstLoadAt(double now) {
    if (crashesInARow_ <= 0) return std::nullopt;
    // With two crashes and a first request at 10, every page waits until 15, also one asking at
    // 12.
    if (!until_) until_ = now + WebProcessRecovery::pauseAfter(crashesInARow_);
    if (now >= *until_) return std::nullopt;
    return until_;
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

std::string programRestartReason() { return localized("Tavloren stopped unexpectedly and was started again."); }

} // namespace tav
