#pragma once
// Where a pad's page notifications go, from the engine and from the page shim alike: the program's one
// intake, which stores, counts and posts them.
#include "state/NotificationInfo.hpp"

#include <cstdint>
#include <functional>

namespace tav {

// What the engine waits to hear of a note a page's service worker showed by itself: the number of the desktop
// notification posted for it (0 when none was), which lets the desktop's click on it reach the worker; and
// the one of the same tag it replaces, by that number (0 for none).
struct WorkerNoteReply {
    std::uint32_t replaces = 0;
    std::function<void(std::uint32_t desktopID)> answer;
};

class WebNotificationHost {
  public:
    virtual ~WebNotificationHost() = default;
    virtual void receiveWebNotification(const NotificationInfo& note) = 0;
    // A note the page's service worker showed by itself; its desktop notification stands alone, never merged
    // with others, so a click on it reaches the very note the worker showed.
    virtual void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply reply) = 0;
};

} // namespace tav
