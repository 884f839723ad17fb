#include "app/TrackerPreferences.hpp"

#include "app/Slides.hpp"
#include "state/DataStore.hpp"

namespace tav {

bool TrackerPreferences::disableMouseSlide() const { return store_.globalPrefs().disableMouseSlideOrDefault(); }
bool TrackerPreferences::disableBothEdgeSlide() const { return store_.globalPrefs().disableBothEdgeSlideOrDefault(); }
bool TrackerPreferences::triggerPlaceIsCorner() const {
    return store_.globalPrefs().padTriggerPlaceOrDefault() == PadTriggerPlace::Corner;
}
bool TrackerPreferences::followsScreen() const {
    return store_.globalPrefs().multiScreenBehaviorOrDefault() == MultiScreenBehavior::followScreen;
}
bool TrackerPreferences::isSlidIn() const { return store_.globalPrefs().mainState == PadState::Normal; }
int TrackerPreferences::mainPosition() const { return int(store_.globalPrefs().mainPosition.rawValue); }
void TrackerPreferences::setMainPosition(int position) { store_.setMainPosition(PadPosition(position)); }
std::optional<std::uint32_t> TrackerPreferences::currMainScreen() const { return slides_.currMainScreen(); }
std::optional<std::string> TrackerPreferences::dockOrientation() const { return screens_.dockOrientation(); }

} // namespace tav
