/*
 * Two allowances, one of messages and one of text bytes, start full and refill together from the
 * time that passed between calls to admit.
 */
#include "web/engine/PageMessageBudget.hpp"

#include <algorithm>

namespace tav {

PageMessageBudget::PageMessageBudget(Limits limits)
    : limits_(limits),
      messages_(limits.messageBurst),
      bytes_(limits.byteBurst) {}

void PageMessageBudget::refill(double nowSeconds) {
    if (started_ && nowSeconds > last_) {
        const double elapsed = nowSeconds - last_;
        messages_ = std::min(limits_.messageBurst, messages_ + elapsed * limits_.messagesPerSecond);
        bytes_ = std::min(limits_.byteBurst, bytes_ + elapsed * limits_.bytesPerSecond);
    }
    // The first call only starts the clock. An earlier time leaves it alone, so no interval is
    // credited twice.
    if (!started_ || nowSeconds > last_) last_ = nowSeconds;
    started_ = true;
}

bool PageMessageBudget::admit(double nowSeconds) {
    refill(nowSeconds);
    // With the default limits, 40 messages at once empty the count, and the next waits 1/20 s.
    if (messages_ < 1 || bytes_ <= 0) return false;
    messages_ -= 1;
    return true;
}

void PageMessageBudget::spend(std::size_t bytes) { bytes_ -= static_cast<double>(bytes); }

} // namespace tav
