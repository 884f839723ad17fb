#pragma once
// The one bridge from the system's location service to the pages that were granted the position: it keeps
// the subscribed views, runs the service while any is subscribed and hands each position, or the failure to
// get one, to the engine's manager of every subscriber's page context. Positions are never logged.
#include "platform/LocationSource.hpp"
#include "platform/OutsideClickPause.hpp"
#include "web/permissions/GeolocationManager.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class Geolocator final : public LocationSource::Delegate {
  public:
    // The manager of a subscriber's page context at the time of use; null when the page or its context is gone.
    using ManagerOf = std::function<GeolocationManager*()>;
    // While the system asks the user for location access.
    static constexpr double kAuthorizationPauseSeconds = 10;

    Geolocator(LocationSource& source, OutsideClickPause& pause);
    ~Geolocator() override;
    Geolocator(const Geolocator&) = delete;
    Geolocator& operator=(const Geolocator&) = delete;

    // A view may subscribe more than once; `viewID` tells views apart.
    void subscribe(std::int64_t viewID, const std::string& description, ManagerOf managerOf);
    // Removes every subscription of the view; the last one leaving stops the service.
    void unsubscribe(std::int64_t viewID);
    void broadcastLocation(const std::optional<Location>& location);
    // The engine started a manager, so a page now watches: it is told what is already known, because the
    // engine drops what reached it before.
    void managerStarted(GeolocationManager& manager);
    // Once raised, the accuracy stays raised for the run.
    void setHighAccuracy(bool enable);

    bool active() const { return active_; }

    // LocationSource::Delegate
    void locationUpdated(const Location& location) override;
    void locationFailed(int code) override;
    void authorizationChanged(LocationSource::Authorization status) override;

  private:
    struct Subscriber {
        std::int64_t viewID;
        ManagerOf managerOf;
    };
    static void tell(GeolocationManager& manager, const std::optional<Location>& location);

    LocationSource& source_;
    // Held while the system asks the user for location access.
    OutsideClickPause& pause_;
    bool active_ = false;
    std::vector<Subscriber> subscribers_;
};

} // namespace tav
