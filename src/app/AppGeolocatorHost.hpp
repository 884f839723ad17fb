#pragma once
// The geolocation bridge's hold on the click-outside watch, through the application controller.
#include "web/permissions/GeolocatorHost.hpp"

namespace tav {

class AppController;

class AppGeolocatorHost final : public GeolocatorHost {
  public:
    // Made before the controller: it is called only once a page subscribes, after start().
    explicit AppGeolocatorHost(AppController& controller) : controller_(controller) {}

    void pauseTransiencyMonitor(double seconds) override;
    void resumeTransiencyMonitor(double seconds) override;
    void cancelLoseFocusAction() override;
    void startFocusMonitor() override;

  private:
    AppController& controller_;
};

} // namespace tav
