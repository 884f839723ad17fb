#pragma once
// Where a pad's page notifications go, from the engine and from the page shim alike: the program's one
// intake, which stores, counts and posts them.
#include "state/NotificationInfo.hpp"

namespace tav {

class WebNotificationHost {
  public:
    virtual ~WebNotificationHost() = default;
    virtual void receiveWebNotification(const NotificationInfo& note) = 0;
};

} // namespace tav
