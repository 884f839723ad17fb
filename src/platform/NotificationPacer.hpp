#pragma once
// Paces desktop notifications so a page that posts without end costs the desktop one bubble and the program
// one call at a time. The first of a group goes out at once; what follows within the quiet interval is held,
// the latest replacing the one before, and goes out when the interval ends. Only one delivery is in flight,
// so a server that never answers holds a single call, never a queue.
#include "platform/Scheduler.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tav {

class NotificationPacer {
  public:
    // Hands one key over for delivery; the owner calls finished() once that delivery has an outcome.
    // continuesBurst: it came while its group was still in its quiet interval, so it follows the group's
    // last notification rather than standing alone.
    using Send = std::function<void(const std::string& key, bool continuesBurst)>;
    // A held key that a later one of its group replaced: it will never be sent.
    using Dropped = std::function<void(const std::string& key)>;

    NotificationPacer(Scheduler& scheduler, double quietSeconds, Send send, Dropped dropped);
    ~NotificationPacer();
    NotificationPacer(const NotificationPacer&) = delete;
    NotificationPacer& operator=(const NotificationPacer&) = delete;

    // An empty group is never coalesced, only kept in line.
    void submit(const std::string& key, const std::string& group);
    void finished();
    // Takes back a key that was not sent yet; false when it is not held.
    bool withdraw(const std::string& key);

    std::size_t heldCount() const { return held_.size(); }
    bool inFlight() const { return inFlight_; }

  private:
    struct Held {
        std::string key;
        std::string group;
        bool continuesBurst = false;
    };

    void pump();
    bool quiet(const std::string& group) const;
    void wakeAfterQuiet(const std::string& group);

    Scheduler& scheduler_;
    double quietSeconds_;
    Send send_;
    Dropped dropped_;
    std::vector<Held> held_;
    bool inFlight_ = false;
    std::map<std::string, double> quietUntil_;
    std::map<std::string, TimerHandle> wakes_;
};

} // namespace tav
