/*
 * Translates the shared data store's records into the smaller structs the web code uses. Results
 * are returned by value, so callers hold no references into the store.
 */
#include "state/Consts.hpp"
#include "state/DataStore.hpp"
#include "state/UserAgent.hpp"
#include "web/WebPadRecords.hpp"

namespace tav::storedweb {

std::optional<WebPadInfo> padInfo(const std::string& padID) {
    const auto& infos = DataStore::shared().padInfos();
    auto it = infos.find(padID);
    if (it == infos.end()) return std::nullopt;
    // Filled by position: the values must stay in the order of WebPadInfo's fields.
    return WebPadInfo{it->second.domainID, it->second.workspaceID, it->second.isMainPad, it->second.padTitle};
}

std::optional<WebWorkspacePrefs> workspacePrefs(const std::string& workspaceID) {
    const auto prefs = DataStore::shared().workspacePrefs(workspaceID);
    if (!prefs) return std::nullopt;
    return WebWorkspacePrefs{prefs->privateMode, prefs->badgeOnly, prefs->alwaysOpenExternal};
}

bool enableFullScreen() { return DataStore::shared().globalPrefs().enableFullScreen; }

std::string indexPagePrefsJSON() { return DataStore::shared().indexPagePrefsJSON(); }

// Lists each pad's current address and, where one is recorded, its original address too.
// Duplicates are kept: two pads on the same page give that address twice.
std::vector<std::string> padAddresses() {
    std::vector<std::string> addresses;
    for (const auto& [id, info] : DataStore::shared().padInfos()) {
        addresses.push_back(info.padURL);
        if (info.padOrigURL) addresses.push_back(*info.padOrigURL);
    }
    return addresses;
}

// A raw value that names a known agent becomes that agent's full string; anything else, including
// an agent without a string, is returned unchanged as literal text.
std::string userAgentText(const std::string& userAgent) {
    if (auto agent = userAgentFromRaw(userAgent))
        if (auto identity = Consts::userAgentString(*agent)) return *identity;
    return userAgent;
}

} // namespace tav::storedweb
