#pragma once
// Starting at login through the desktop's autostart folder: one desktop entry for this program, written whole
// and watched, so that a removal by another tool shows as a change.
#include "platform/GOwned.hpp"

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

namespace tav {

class LaunchAtLoginController {
  public:
    // The user's autostart folder and the running program.
    LaunchAtLoginController();
    LaunchAtLoginController(std::string autostartDirectory, std::string programPath);
    ~LaunchAtLoginController();
    LaunchAtLoginController(const LaunchAtLoginController&) = delete;
    LaunchAtLoginController& operator=(const LaunchAtLoginController&) = delete;

    static constexpr const char* kFileName = "app.tavloren.Tavloren.desktop";

    // The entry exists, is not hidden and starts exactly this program.
    bool willLaunchAtLogin(const std::string& programPath) const;
    // On writes the entry when none starts the program; off removes it only when it starts the program.
    // Answers why the entry could not be written or removed; none when nothing failed.
    std::optional<std::string> setLaunchAtLogin(bool on, const std::string& programPath);
    bool launchAtLogin() const { return willLaunchAtLogin(programPath_); }
    std::optional<std::string> setLaunchAtLogin(bool on) { return setLaunchAtLogin(on, programPath_); }

    // Called on the main loop whenever the entry's file changes, whoever changed it. Replaces any earlier one.
    void watch(std::function<void()> changed);

    const std::string& filePath() const { return filePath_; }

    // One argument of a desktop entry's Exec value, before the key file's own escaping.
    static std::string quoteExecArgument(const std::string& argument);
    // The program of an Exec value as the key file returns it; none when it does not parse.
    static std::optional<std::string> execProgram(const std::string& exec);

  private:
    static void onChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self);

    std::string directory_;
    std::string programPath_;
    std::string filePath_;
    GRef<GFileMonitor> monitor_;
    std::function<void()> changed_;
};

} // namespace tav
