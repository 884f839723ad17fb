/*
 * Passes the location service's positions and failures on to the subscribed pages. subscribe
 * starts the service, and the source answers through the delegate calls: authorizationChanged is
 * the one place that sets active_, and updates or a denial go out by broadcastLocation. A page
 * that begins watching later is brought up to date by managerStarted.
 */
#include "web/permissions/Geolocator.hpp"

#include "platform/Log.hpp"

#include <algorithm>

namespace tav {

namespace {
using Authorization = LocationSource::Authorization;

// Rests on the order of the enum: only values after denied count as permission.
bool allows(Authorization status) { return int(status) > int(Authorization::denied); }
} // namespace

Geolocator::Geolocator(LocationSource& source, OutsideClickPause& pause) : source_(source), pause_(pause) {
    source_.setDelegate(this);
}

Geolocator::~Geolocator() { source_.setDelegate(nullptr); }

void Geolocator::subscribe(std::int64_t viewID, const std::string& description, ManagerOf managerOf) {
    // More than a condition for the log: the lookup makes EngineGeolocation hook up the manager,
    // so it must happen before the page's request is allowed.
    if (managerOf()) log::info("subscribed to Geolocator updates: " + description);
    subscribers_.push_back({viewID, managerOf});

    const Authorization status = source_.authorizationStatus();
    if (status == Authorization::notDetermined) {
        pause_.pause(kAuthorizationPauseSeconds);
        source_.startUpdatingLocation();
    } else if (!active_) {
        source_.startUpdatingLocation();
    }
    if (!active_) return;
    if (GeolocationManager* manager = managerOf()) tell(*manager, source_.location());
}

void Geolocator::unsubscribe(std::int64_t viewID) {
    std::erase_if(subscribers_, [viewID](const Subscriber& s) { return s.viewID == viewID; });
    if (!subscribers_.empty()) return;
    source_.stopUpdatingLocation();
    active_ = false;
}

void Geolocator::broadcastLocation(const std::optional<Location>& location) {
    // A copy: a manager's report may run page code that unsubscribes.
    const auto subscribers = subscribers_;
    for (const Subscriber& s : subscribers)
        if (GeolocationManager* manager = s.managerOf()) tell(*manager, location);
}

void Geolocator::managerStarted(GeolocationManager& manager) {
    if (active_) {
        // With no position yet nothing is sent, and the next broadcast reaches this manager.
        if (const auto location = source_.location()) tell(manager, location);
        return;
    }
    const Authorization status = source_.authorizationStatus();
    // An undecided or allowed status stays silent, since a position may still come; only a refusal
    // is reported at once.
    if (status != Authorization::notDetermined && !allows(status)) tell(manager, std::nullopt);
}

void Geolocator::setHighAccuracy(bool enable) {
    if (enable) source_.setBestForNavigation();
}

void Geolocator::locationUpdated(const Location& location) { broadcastLocation(location); }

void Geolocator::locationFailed(int code) {
    // Other failures may pass; the pages wait for the next update.
    if (code != LocationSource::kErrorDenied) return;
    source_.stopUpdatingLocation();
    // Cleared before the broadcast, so code that reacts to the failure already sees the service as
    // stopped. The subscribers stay.
    active_ = false;
    broadcastLocation(std::nullopt);
}

void Geolocator::authorizationChanged(Authorization status) {
    // The user has answered, so the pause taken in subscribe ends whichever way the answer went.
    pause_.resume(0);
    pause_.restart();
    if (allows(status))
        source_.startUpdatingLocation();
    else
        source_.stopUpdatingLocation();
    active_ = allows(status);
}

void Geolocator::tell(GeolocationManager& manager, const std::optional<Location>& location) {
    if (location)
        manager.updatePosition(*location);
    else
        manager.failed();
}

} // namespace tav
