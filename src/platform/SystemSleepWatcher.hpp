#pragma once
// Tells when the computer has woken from sleep: logind's PrepareForSleep(false) on the system bus. The bus
// is reached without blocking; with no system bus nothing ever fires.
#include "platform/GOwned.hpp"

#include <functional>
#include <optional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;

namespace tav {

class SystemSleepWatcher {
  public:
    // `busAddress`: the bus to watch instead of the system bus (tests run a private one).
    explicit SystemSleepWatcher(std::optional<std::string> busAddress = std::nullopt);
    ~SystemSleepWatcher();
    SystemSleepWatcher(const SystemSleepWatcher&) = delete;
    SystemSleepWatcher& operator=(const SystemSleepWatcher&) = delete;

    // Starting again replaces the callback.
    void start(std::function<void()> woke);
    // Subscribed to the bus's signals (the connection is made asynchronously).
    bool subscribed() const { return subscription_ != 0; }

    // Whether PrepareForSleep's parameters tell of a wake; going to sleep needs nothing.
    static bool isWake(GVariant* parameters);

  private:
    static void connected(GRef<GDBusConnection> bus, GErrorBox error, void* self);
    void subscribe(GRef<GDBusConnection> bus);

    std::optional<std::string> busAddress_;
    std::function<void()> woke_;
    GRef<GCancellable> cancellable_;
    GRef<GDBusConnection> bus_;
    unsigned subscription_ = 0;
};

} // namespace tav
