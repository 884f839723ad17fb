#pragma once
// The engine's permission requests for one pad's view, handed to PagePermissions by kind: location, camera
// and microphone, screen and device lists. Notifications are always allowed (the pad shows them as the
// program's own); any other kind is left to the engine, which refuses it without asking. A location grant
// subscribes the view to the program's positions. The folder holds the decisions, the prompt's host and the
// geolocation bridge.
#include "platform/LifeToken.hpp"
#include "web/engine/WebPadServices.hpp"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;

namespace tav {

class PagePermissionRequests {
  public:
    // A view without a pad record refuses every request. `viewAlive` expires with the pad's view: an answer
    // given later is dropped, and the positions stop with it.
    PagePermissionRequests(WebKitWebView* view, const WebPadEnvironment& env, const std::string& padID,
                           std::int64_t viewHash, LifeToken::Watch viewAlive, bool registered);
    ~PagePermissionRequests();
    PagePermissionRequests(const PagePermissionRequests&) = delete;
    PagePermissionRequests& operator=(const PagePermissionRequests&) = delete;

    // No request is taken after this, and the view gets no further positions.
    void stop();

  private:
    struct Signals;
    // Location, camera and microphone, screen and device requests; false for any other kind.
    bool route(WebKitPermissionRequest* request);

    WebKitWebView* view_;
    const WebPadEnvironment& env_;
    const std::string& padID_;
    std::int64_t viewHash_;
    LifeToken::Watch viewAlive_;
};

} // namespace tav
