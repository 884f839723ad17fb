#pragma once
// Tells when the active virtual desktop changes: the window manager's _NET_CURRENT_DESKTOP on the root
// window, read on the program's own X connection. X reports every write of the property, the same value
// included; only a different value counts as a change.
#include <functional>
#include <optional>

namespace tav {

class X11EventConnection;

class CurrentDesktopWatcher {
  public:
    explicit CurrentDesktopWatcher(X11EventConnection& connection);
    ~CurrentDesktopWatcher();
    CurrentDesktopWatcher(const CurrentDesktopWatcher&) = delete;
    CurrentDesktopWatcher& operator=(const CurrentDesktopWatcher&) = delete;

    // Starting again replaces the callback.
    void start(std::function<void()> changed);
    void stop();
    bool watching() const { return listener_ != 0; }

    // The desktop as last read; none while no window manager publishes one.
    std::optional<long> currentDesktop() const { return current_; }

  private:
    std::optional<long> readCurrentDesktop() const;

    X11EventConnection& connection_;
    unsigned long atom_ = 0;
    int listener_ = 0;
    std::optional<long> current_;
    std::function<void()> changed_;
};

} // namespace tav
