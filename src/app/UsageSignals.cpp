/*
 * Writes usage signals as single debug lines, once start has seen a non-empty application id. A
 * signal sent before that is dropped, not kept for later. Parameters are read from the stores at
 * each send, so they describe that moment.
 */
#include "app/UsageSignals.hpp"

#include "platform/Log.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

namespace tav {

UsageSignals::UsageSignals(const DataStore& store, const GlobalPrefsStore& prefs, std::string analyticsAppID)
    : store_(store),
      prefs_(prefs),
      appID_(std::move(analyticsAppID)) {}

std::map<std::string, std::string> UsageSignals::analyticsParameters(const DataStore& store,
                                                                     const GlobalPrefsStore& prefs) {
    const GlobalPrefs& global = prefs.globalPrefs();
    return {
        {"PadsCount", std::to_string(store.workspaceInfos().workspacePrefs.size())},
        {"HotCorner", global.padTriggerPlace == PadTriggerPlace::Corner ? "TRUE" : "FALSE"},
        {"Position", global.mainPosition.contains(PadPosition::right) ? "R" : "L"},
        // Set when mouse sliding is turned off.
        {"MouseTrigger", global.disableMouseSlide.value_or(false) ? "TRUE" : "FALSE"},
    };
}

void UsageSignals::start() { started_ = !appID_.empty(); }

void UsageSignals::send(const std::string& name) {
    if (!started_) return;
    std::string line = "Usage signal " + name;
    // The map iterates in key order, so a line reads like "Usage signal Launch HotCorner=FALSE
    // MouseTrigger=FALSE PadsCount=3 Position=R".
    for (const auto& [key, value] : analyticsParameters(store_, prefs_))
        line += " " + key + "=" + value;
    log::debug(line);
}

} // namespace tav
