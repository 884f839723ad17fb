/*
 * Hands each call to the click monitor held by the slides, reached through the controller at every
 * call and not in the constructor, when the controller may not be built yet.
 */
#include "app/AppGeolocatorHost.hpp"

#include "app/AppController.hpp"

namespace tav {

void AppGeolocatorHost::pauseTransiencyMonitor(double seconds) { controller_.slides.monitor().pause(seconds); }
void AppGeolocatorHost::resumeTransiencyMonitor(double seconds) { controller_.slides.monitor().resume(seconds); }
void AppGeolocatorHost::cancelLoseFocusAction() { controller_.slides.monitor().cancelLoseFocusAction(); }
void AppGeolocatorHost::startFocusMonitor() { controller_.slides.monitor().start(); }

} // namespace tav
