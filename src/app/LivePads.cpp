#include "app/LivePads.hpp"

#include "pads/PadController.hpp"

#include <algorithm>

namespace tav {

void LivePads::add(const std::shared_ptr<PadController>& controller, Pad& window) {
    std::erase_if(entries_, [](const Entry& entry) { return entry.controller.expired(); });
    entries_.push_back({controller, &window});
}

// Newest first: a controller taking over a pad's page is the one that answers for the pad, also while the
// one it replaces is still open.
std::shared_ptr<PadController> LivePads::find(const std::string& padID) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (auto pad = entry->controller.lock(); pad && pad->padID() == padID && !pad->closed) return pad;
    return nullptr;
}

Pad* LivePads::window(const std::string& padID) const {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (auto pad = entry->controller.lock(); pad && pad->padID() == padID && !pad->closed) return entry->window;
    return nullptr;
}

bool LivePads::anyInFullscreen() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        auto pad = entry.controller.lock();
        return pad && !pad->closed && pad->isFullscreen;
    });
}

} // namespace tav
