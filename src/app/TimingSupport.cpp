/*
 * Tells a caller what the front workspace's tooltip says, as a title and a remainder. Stored
 * preferences decide first whether a workspace is in view, then the store must still have a main
 * pad for it, and only then is the tooltip callback run and its text split. Nothing is cached, so
 * each call reflects the current state.
 */
#include "app/TimingSupport.hpp"

#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"

#include <vector>

namespace tav {

TimingSupport::TimingSupport(const DataStore& store, const GlobalPrefsStore& prefs, Tooltip tooltip)
    : store_(store),
      prefs_(prefs),
      tooltip_(std::move(tooltip)) {}

std::optional<TimingSupport::Answer> TimingSupport::answer() const {
    const GlobalPrefs& prefs = prefs_.globalPrefs();
    if (prefs.mainState != PadState::Normal || prefs.currFocusedWorkspace == kIndexPageID) return std::nullopt;
    const auto pad = store_.mainPad(prefs.currFocusedWorkspace);
    if (!pad) return std::nullopt;
    return splitTooltip(tooltip_(pad->workspaceID));
}

TimingSupport::Answer TimingSupport::splitTooltip(const std::string& tooltip) {
    std::vector<std::string> parts;
    const auto feed = tooltip.find('\n');
    if (feed == std::string::npos) {
        parts.push_back(tooltip);
    } else {
        parts.push_back(tooltip.substr(0, feed));
        parts.push_back(tooltip.substr(feed + 1));
    }
    // "\nInbox" gives {"Inbox", ""}, and "A\nB\nC" gives {"A", "B\nC"} because only the first feed
    // splits.
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    if (parts.empty()) return {tooltip, ""};
    return {parts[0], parts.size() > 1 ? parts[1] : ""};
}

} // namespace tav
