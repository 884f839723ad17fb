#pragma once
// The tray's picture for the present state: its colour says whether anything waits (red for unread notes or a
// page's mention badge, yellow for a count badge, clear for none), its shape where the pads slide in from.
#include "recipes/WorkspaceIconImage.hpp"
#include "state/PadPosition.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>
#include <string>

namespace tav {

class DataStore;
class GlobalPrefsStore;
class IconStore;
class NotificationStore;

// "StatusBarIcon" + colour word + place code.
std::string statusImageName(std::int64_t unreadCount, std::int64_t maxBadge, PadPosition mainPosition,
                            PadTriggerPlace triggerPlace);

// The picture among the icon store's shipped status images, from the stored badges and place and the unread
// notes.
IconPicture statusImage(const IconStore& icons, const DataStore& store, const GlobalPrefsStore& prefs,
                        const NotificationStore& notes);

} // namespace tav
