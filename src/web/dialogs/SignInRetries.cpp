/*
 * Counts reloads of one address: three calls in a row agree, the fourth is refused.
 */
#include "web/dialogs/SignInRetries.hpp"

namespace tav {

bool SignInRetries::askAgain(const std::string& address) {
    if (address != address_) {
        address_ = address;
        inARow_ = 0;
    }
    if (inARow_ >= kMostInARow) return false;
    ++inARow_;
    return true;
}

} // namespace tav
