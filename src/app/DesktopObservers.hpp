#pragma once
// The desktop's notices the program follows: theme changes, the desktop overview, active-desktop
// changes, waking from sleep and monitors added, removed or resized. Only the theme and desktop watchers are
// ever removed; the others stay for the run.
#include "platform/CurrentDesktopWatcher.hpp"
#include "platform/SystemSleepWatcher.hpp"
#include "platform/SystemThemeWatcher.hpp"

#include <optional>
#include <string>

namespace tav {

class DesktopFollowing;
class X11EventConnection;

class DesktopObservers {
  public:
    // `systemBusAddress`: where logind is asked instead of the system bus.
    DesktopObservers(DesktopFollowing& following, X11EventConnection& connection,
                     std::optional<std::string> systemBusAddress = std::nullopt);
    ~DesktopObservers();
    DesktopObservers(const DesktopObservers&) = delete;
    DesktopObservers& operator=(const DesktopObservers&) = delete;

    void add();
    void remove();

    const CurrentDesktopWatcher& desktop() const { return desktop_; }
    const SystemSleepWatcher& sleep() const { return sleep_; }
    const SystemThemeWatcher& theme() const { return theme_; }

  private:
    DesktopFollowing& following_;
    SystemThemeWatcher theme_;
    CurrentDesktopWatcher desktop_;
    SystemSleepWatcher sleep_;
    unsigned long monitorsChanged_ = 0;
};

} // namespace tav
