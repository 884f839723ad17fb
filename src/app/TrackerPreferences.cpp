/*
 * Passes each tracker question straight to the object that holds the value, keeping no copy, so a
 * changed preference counts from the next call. Setting the main position is the only write, and
 * it goes to the preferences store.
 */
#include "app/TrackerPreferences.hpp"

#include "app/Slides.hpp"
#include "state/GlobalPrefsStore.hpp"

namespace tav {

bool TrackerPreferences::disableMouseSlide() const { return prefs_.globalPrefs().disableMouseSlideOrDefault(); }
bool TrackerPreferences::disableBothEdgeSlide() const { return prefs_.globalPrefs().disableBothEdgeSlideOrDefault(); }
bool TrackerPreferences::triggerPlaceIsCorner() const {
    return prefs_.globalPrefs().padTriggerPlaceOrDefault() == PadTriggerPlace::Corner;
}
bool TrackerPreferences::followsScreen() const {
    return prefs_.globalPrefs().multiScreenBehaviorOrDefault() == MultiScreenBehavior::followScreen;
}
bool TrackerPreferences::isSlidIn() const { return prefs_.globalPrefs().mainState == PadState::Normal; }
int TrackerPreferences::mainPosition() const { return int(prefs_.globalPrefs().mainPosition.rawValue); }
// The integer is the raw value that mainPosition hands out, so a position read there can be
// written back here unchanged.
void TrackerPreferences::setMainPosition(int position) { prefs_.setMainPosition(PadPosition(position)); }
std::optional<std::uint32_t> TrackerPreferences::currMainScreen() const { return slides_.currMainScreen(); }
std::optional<std::string> TrackerPreferences::dockOrientation() const { return screens_.dockOrientation(); }

} // namespace tav
