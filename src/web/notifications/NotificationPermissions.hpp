#pragma once
// Notification permission granted up front to the origins the pads show. The engine refuses a page's own
// permission request made without a user gesture before any handler sees it, and badge-only workspaces are
// never asked on load, so their pages would otherwise never be allowed to notify.
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tav {

// The http and https origins ("scheme://host[:port]", default ports left out) of the given addresses, each
// once, in first-seen order; other schemes and addresses that do not parse are left out.
std::vector<std::string> notificationOrigins(const std::vector<std::string>& addresses);

class NotificationPermissions {
  public:
    NotificationPermissions() = delete;

    // The engine asks whenever it is about to start a web process for the context; each answer holds the
    // stored pads' addresses, read from the records the live pads were made with, and those the live pads
    // show at that moment (a view's first process starts before its address is set, so that one rests on
    // the stored records). The engine ignores the answer
    // in non-persistent contexts: pages there still read "default". Safe to call twice.
    static void attach(WebKitWebContext* context);
    static std::vector<std::string> padAddresses();
};

} // namespace tav
