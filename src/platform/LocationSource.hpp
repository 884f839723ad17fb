#pragma once
// The system's location service as the geolocation bridge sees it: an authorisation status, updates that
// start and stop, and the last position it told. Reports arrive on the main loop through the delegate.
#include <optional>

namespace tav {

struct Location {
    double latitude = 0;
    double longitude = 0;
    // Metres.
    double accuracy = 0;
    // Seconds since 1970.
    double timestamp = 0;
};

class LocationSource {
  public:
    // Above `denied` means the program may have positions.
    enum class Authorization { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
    // The only failure the bridge acts on.
    static constexpr int kErrorDenied = 1;

    class Delegate {
      public:
        virtual ~Delegate() = default;
        virtual void locationUpdated(const Location& location) = 0;
        virtual void locationFailed(int code) = 0;
        virtual void authorizationChanged(Authorization status) = 0;
    };

    virtual ~LocationSource() = default;
    virtual void setDelegate(Delegate* delegate) = 0;
    virtual Authorization authorizationStatus() const = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual std::optional<Location> location() const = 0;
    // Raised once for the run; there is no way back down.
    virtual void setBestForNavigation() = 0;
};

} // namespace tav
