#include "app/AppGeolocatorHost.hpp"

#include "app/AppController.hpp"

namespace tav {

void AppGeolocatorHost::pauseTransiencyMonitor(double seconds) { controller_.pauseTransiencyMonitor(seconds); }
void AppGeolocatorHost::resumeTransiencyMonitor(double seconds) { controller_.resumeTransiencyMonitor(seconds); }
void AppGeolocatorHost::cancelLoseFocusAction() { controller_.cancelLoseFocusAction(); }
void AppGeolocatorHost::startFocusMonitor() { controller_.startFocusMonitor(); }

} // namespace tav
