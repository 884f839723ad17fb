#pragma once
// The engine's side of the geolocation bridge: the geolocation manager of each page context a subscribed
// view loads in is taken over once (its "start" answered here, so the engine never runs a location provider
// of its own) and fed by the Geolocator.
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "web/permissions/Geolocator.hpp"

#include <cstdint>
#include <memory>
#include <set>

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class EngineGeolocation {
  public:
    EngineGeolocation(Geolocator& geolocator, Scheduler& scheduler);
    ~EngineGeolocation();
    EngineGeolocation(const EngineGeolocation&) = delete;
    EngineGeolocation& operator=(const EngineGeolocation&) = delete;

    // The view's page may have positions from now on; `alive` expires with the view.
    void subscribe(WebKitWebView* view, std::int64_t viewID, LifeToken::Watch alive);
    void unsubscribe(std::int64_t viewID);

  private:
    struct Managed;
    Managed* managerOf(WebKitWebView* view);

    Geolocator& geolocator_;
    Scheduler& scheduler_;
    std::set<Managed*> managed_;
    LifeToken alive_;
};

} // namespace tav
