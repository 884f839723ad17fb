#pragma once
// What the geolocation bridge asks of the application: the click-outside watch is held off while the system
// asks the user for location access, and restored when the answer comes.
namespace tav {

class GeolocatorHost {
  public:
    virtual ~GeolocatorHost() = default;
    // Negative: paused until resumed.
    virtual void pauseTransiencyMonitor(double seconds) = 0;
    virtual void resumeTransiencyMonitor(double seconds) = 0;
    virtual void cancelLoseFocusAction() = 0;
    virtual void startFocusMonitor() = 0;
};

} // namespace tav
