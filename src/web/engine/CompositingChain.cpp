#include "web/engine/CompositingChain.hpp"

#include <algorithm>

namespace tav {

int CompositingChain::join(Member member) {
    members_.emplace(nextID_, std::move(member));
    return nextID_++;
}

void CompositingChain::leave(int id) {
    members_.erase(id);
    settle();
}

void CompositingChain::textFieldFocused() {
    wanted_ = true;
    settle();
}

void CompositingChain::loadingChanged() { settle(); }

void CompositingChain::settle() {
    if (!choice_ || !wanted_ || composited_ || members_.empty()) return;
    if (std::ranges::any_of(members_, [](const auto& entry) { return entry.second.loading(); })) return;
    composited_ = true;
    // A member's switch runs no page code, so the list stays as it is while it is walked.
    for (const auto& [id, member] : members_)
        member.composite();
}

} // namespace tav
