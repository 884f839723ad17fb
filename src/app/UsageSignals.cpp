#include "app/UsageSignals.hpp"

#include "platform/Log.hpp"
#include "state/DataStore.hpp"

namespace tav {

UsageSignals::UsageSignals(const DataStore& store, std::string analyticsAppID)
    : store_(store), appID_(std::move(analyticsAppID)) {}

std::map<std::string, std::string> UsageSignals::analyticsParameters(const DataStore& store) {
    const GlobalPrefs& prefs = store.globalPrefs();
    return {
        {"PadsCount", std::to_string(store.workspaceInfos().workspacePrefs.size())},
        {"HotCorner", prefs.padTriggerPlace == PadTriggerPlace::Corner ? "TRUE" : "FALSE"},
        {"Position", prefs.mainPosition.contains(PadPosition::right) ? "R" : "L"},
        // Set when mouse sliding is turned off.
        {"MouseTrigger", prefs.disableMouseSlide.value_or(false) ? "TRUE" : "FALSE"},
    };
}

void UsageSignals::start() { started_ = !appID_.empty(); }

void UsageSignals::send(const std::string& name) {
    if (!started_) return;
    std::string line = "Usage signal " + name;
    for (const auto& [key, value] : analyticsParameters(store_))
        line += " " + key + "=" + value;
    log::debug(line);
}

} // namespace tav
