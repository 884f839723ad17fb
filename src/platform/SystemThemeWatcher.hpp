#pragma once
// Tells when the desktop's light or dark appearance may have changed: the desktop portal's "color-scheme"
// setting (with the value it announces) and GTK's theme settings. One change may be told by both.
#include "platform/GOwned.hpp"

#include <cstdint>
#include <functional>
#include <optional>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;

namespace tav {

class SystemThemeWatcher {
  public:
    // `portalColorScheme`: what the portal announced (0 none, 1 dark, 2 light); none for a GTK theme change.
    using Changed = std::function<void(std::optional<std::uint32_t> portalColorScheme)>;

    SystemThemeWatcher() = default;
    ~SystemThemeWatcher();
    SystemThemeWatcher(const SystemThemeWatcher&) = delete;
    SystemThemeWatcher& operator=(const SystemThemeWatcher&) = delete;

    // Starting again replaces the callback. The session bus is reached without blocking.
    void start(Changed changed);
    void stop();
    bool portalSubscribed() const { return subscription_ != 0; }

  private:
    void subscribe(GRef<GDBusConnection> bus);
    void announce(std::optional<std::uint32_t> portalColorScheme);

    Changed changed_;
    bool started_ = false;
    GRef<GCancellable> cancellable_;
    GRef<GDBusConnection> bus_;
    unsigned subscription_ = 0;
    unsigned long themeNameHandler_ = 0;
    unsigned long preferDarkHandler_ = 0;
};

} // namespace tav
