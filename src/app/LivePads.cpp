/*
 * Holds the open pads in one ordered list and answers lookups over it. There are two kinds: by the
 * pad's own id, where a closed pad can still be returned, and by its controller's id, where closed
 * ones are skipped. Callers of the first kind have to check closed() themselves.
 */
#include "app/LivePads.hpp"

#include "pads/PadController.hpp"
#include "state/DataStore.hpp"

#include <algorithm>

namespace tav {

std::shared_ptr<AppPad> LivePads::pad(const std::string& padID) const {
    for (const auto& pad : pads_)
        if (pad->padID() == padID) return pad;
    return nullptr;
}

std::shared_ptr<PadController> LivePads::find(const std::string& padID) const {
    // The search runs from the back, so if two open controllers share an id the one later in the
    // list wins, whereas pad() returns the earliest.
    for (auto pad = pads_.rbegin(); pad != pads_.rend(); ++pad)
        if (auto controller = (*pad)->controller(); controller && controller->padID() == padID && !controller->closed)
            return controller;
    return nullptr;
}

Pad* LivePads::window(const std::string& padID) const {
    for (auto pad = pads_.rbegin(); pad != pads_.rend(); ++pad)
        if (auto controller = (*pad)->controller(); controller && controller->padID() == padID && !controller->closed)
            return (*pad)->window();
    return nullptr;
}

bool LivePads::anyInFullscreen() const {
    return std::any_of(pads_.begin(), pads_.end(),
                       [](const auto& pad) { return !pad->closed() && pad->isFullscreen(); });
}

std::vector<std::shared_ptr<AppPad>> LivePads::ofWorkspace(const DataStore& store,
                                                           const std::string& workspaceID) const {
    std::vector<std::shared_ptr<AppPad>> found;
    for (const auto& pad : pads_) {
        // The workspace is known only from the store, so a live pad without a record there belongs
        // to no workspace and is left out.
        const auto record = store.padInfos().find(pad->padID());
        if (record != store.padInfos().end() && record->second.workspaceID == workspaceID && !pad->closed())
            found.push_back(pad);
    }
    return found;
}

std::shared_ptr<AppPad> LivePads::shownMainPad() const {
    for (const auto& pad : pads_)
        if (pad->isMainPad() && pad->shown() && !pad->closed()) return pad;
    return nullptr;
}

void LivePads::replace(const std::shared_ptr<AppPad>& old, const std::shared_ptr<AppPad>& fresh) {
    // The fresh pad is removed first so that it is never listed twice: replacing B by F in A, B, F
    // gives A, F. If the old pad is not listed, the fresh one goes to the end.
    std::erase(pads_, fresh);
    const auto at = std::find(pads_.begin(), pads_.end(), old);
    if (at == pads_.end())
        pads_.push_back(fresh);
    else
        *at = fresh;
}

std::vector<std::shared_ptr<AppPad>> LivePads::take(const std::vector<std::string>& padIDs) {
    return takeIf(
        [&](const AppPad& pad) { return std::find(padIDs.begin(), padIDs.end(), pad.padID()) != padIDs.end(); });
}

// Over a copy: a pad's reload or mute may add or drop pads.
void LivePads::updateMuteOfAllPads() {
    // The copy also shares ownership, so a pad dropped from the list midway stays alive until the
    // loop ends.
    const auto pads = pads_;
    for (const auto& pad : pads)
        pad->updateMute();
}

void LivePads::reloadAllPads() {
    const auto pads = pads_;
    for (const auto& pad : pads)
        pad->reload();
}

void LivePads::releaseAll() {
    // Pads go from last to first, each leaving the list before its reference is dropped, so code
    // run by its destruction no longer finds it here. Testing for empty each round also covers
    // pads added or removed meanwhile.
    while (!pads_.empty()) {
        auto last = std::move(pads_.back());
        pads_.pop_back();
        last.reset();
    }
}

} // namespace tav
