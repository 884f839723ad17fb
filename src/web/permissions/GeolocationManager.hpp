#pragma once
// The engine's geolocation manager of one page context, as the geolocation bridge feeds it.
#include "platform/LocationSource.hpp"

namespace tav {

class GeolocationManager {
  public:
    virtual ~GeolocationManager() = default;
    virtual void updatePosition(const Location& location) = 0;
    // No position can be determined.
    virtual void failed() = 0;
};

} // namespace tav
