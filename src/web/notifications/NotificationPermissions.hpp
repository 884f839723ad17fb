#pragma once
// Notification permission granted up front to the origins the pads show. The engine refuses a page's own
// permission request made without a user gesture before any handler sees it, and badge-only workspaces are
// never asked on load, so their pages would otherwise never be allowed to notify.
#include "web/engine/PadViewRegistry.hpp"

#include <map>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GObject GObject;

namespace tav {

// The http and https origins ("scheme://host[:port]", default ports left out) of the given addresses, each
// once, in first-seen order; other schemes and addresses that do not parse are left out.
std::vector<std::string> notificationOrigins(const std::vector<std::string>& addresses);

class NotificationPermissions {
  public:
    // The views of one web process, as they are now: those with a pad record count.
    class Chain {
      public:
        virtual std::vector<const RegisteredPad*> pads() const = 0;

      protected:
        ~Chain() = default;
    };

    NotificationPermissions() = default;
    ~NotificationPermissions();
    NotificationPermissions(const NotificationPermissions&) = delete;
    NotificationPermissions& operator=(const NotificationPermissions&) = delete;

    // The engine asks whenever it is about to start a web process for the context; each answer holds the
    // stored pads' addresses, read from the records the live pads were made with, and those the live pads
    // show at that moment (a view's first process starts before its address is set, so that one rests on
    // the stored records). The engine ignores the answer in non-persistent contexts: pages there still read
    // "default". Safe to call twice.
    void attach(WebKitWebContext* context);
    // A chain's pads count from its entry until it leaves.
    void enter(const Chain& chain);
    void leave(const Chain& chain);
    std::vector<std::string> padAddresses() const;

  private:
    // A context may go before this: its entry goes with it.
    static void forget(void* self, GObject* context);

    std::vector<const Chain*> chains_;
    std::map<WebKitWebContext*, unsigned long> contexts_;
};

} // namespace tav
