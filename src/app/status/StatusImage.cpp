/*
 * Builds the name of a tray picture from the badge counts and the pad placement, then looks that
 * name up in the icon store, with the stores supplying the present values.
 */
#include "app/status/StatusImage.hpp"

#include "recipes/IconStore.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/WorkspaceRuntimeInfo.hpp"

namespace tav {

std::string statusImageName(std::int64_t unreadCount, std::int64_t maxBadge, PadPosition mainPosition,
                            PadTriggerPlace triggerPlace) {
    std::string colour;
    // Unread notes win over whatever the badge says: 3 unread with a badge of 0 is red, 0 unread
    // with 0 is clear.
    if (unreadCount >= 1)
        colour = "Red";
    else if (maxBadge < 1)
        colour = "Clear";
    else if (maxBadge == kDotBadge)
        colour = "Red";
    else
        colour = "Yellow";
    std::string place;
    // Edge gets a side letter alone, so three colours and six place codes make 18 names; the
    // lookup in statusImage gives no default for a name the map lacks.
    if (triggerPlace != PadTriggerPlace::Edge) place += mainPosition.contains(PadPosition::bottom) ? "B" : "T";
    place += mainPosition.contains(PadPosition::right) ? "R" : "L";
    return "StatusBarIcon" + colour + place;
}

IconPicture statusImage(const IconStore& icons, const DataStore& store, const GlobalPrefsStore& prefs,
                        const NotificationStore& notes) {
    const auto& global = prefs.globalPrefs();
    return icons.statusBarIconsMap().at(statusImageName(notes.totalUnreadCount(), store.maxBadge(), global.mainPosition,
                                                        global.padTriggerPlaceOrDefault()));
}

} // namespace tav
