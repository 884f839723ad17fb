/*
 * Resolves a pad to its workspace's main pad through the pad's record; an unknown pad or a
 * workspace without a main pad gives nothing.
 */
#include "app/PageCommandTargets.hpp"

#include "state/DataStore.hpp"

namespace tav {

std::optional<std::string> PageCommandTargets::home(const DataStore& store, const std::string& padID,
                                                    bool fromMainPadWindow) {
    if (!fromMainPadWindow) return std::nullopt;
    const auto record = store.padInfos().find(padID);
    // The index page is refused here only; pageForBrowser itself still resolves its pads.
    if (record == store.padInfos().end() || record->second.workspaceID == kIndexPageID) return std::nullopt;
    return pageForBrowser(store, padID);
}

std::optional<std::string> PageCommandTargets::pageForBrowser(const DataStore& store, const std::string& padID) {
    const auto record = store.padInfos().find(padID);
    if (record == store.padInfos().end()) return std::nullopt;
    const auto main = store.mainPad(record->second.workspaceID);
    if (!main) return std::nullopt;
    return main->padID;
}

} // namespace tav
