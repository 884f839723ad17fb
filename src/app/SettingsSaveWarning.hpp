#pragma once
// Tells the user, once per run, that settings cannot be saved and where, when the defaults folder refuses a
// write (read-only, full, a folder where a document belongs); in one notice, once, which stored documents the
// start could not use: those that cannot be read and are left alone, those kept aside as copies, and the
// workspaces that start private or are kept without their pads for it; and, once, that starting at login cannot be
// switched. The program goes on with what it holds.
#include "platform/DefaultsFailures.hpp"
#include "platform/Notifier.hpp"
#include "platform/Scheduler.hpp"
#include "ui/menus/LoginItemWarning.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class SettingsSaveWarning final : public DefaultsFailures, public LoginItemWarning {
  public:
    // The notifier is used only from the main loop, never during the call that reports a failure (writes
    // happen while the program is still being made).
    SettingsSaveWarning(Notifier& notifier, Scheduler& scheduler);
    ~SettingsSaveWarning() override;
    SettingsSaveWarning(const SettingsSaveWarning&) = delete;
    SettingsSaveWarning& operator=(const SettingsSaveWarning&) = delete;

    void defaultsNotSaved(const std::string& directory, const std::string& reason) override;
    // Told with the start's other documents that could not be used.
    void documentNotRead(const std::string& path, const std::string& reason) override;
    // The entry that starts the program at login could not be written or removed.
    void loginItemNotChanged(const std::string& path, const std::string& reason) override;
    // What the load could not use as it was: copies of stored documents, as files, the workspaces that start
    // private because their settings were lost, and those whose pads were lost, kept without them. Nothing to
    // tell when all are empty.
    void documentsNotUsed(const std::vector<std::string>& copies, const std::vector<std::string>& keptPrivate,
                          const std::vector<std::string>& keptWithoutPads);

  private:
    // Each failure is told once a run, from the main loop.
    struct Once {
        bool reported = false;
        TimerHandle pending;
    };
    void tellOnce(Once& once, const std::string& identifier, const std::string& title, const std::string& body,
                  const std::string& place);
    static DesktopNotification notice(const std::string& identifier, const std::string& title, const std::string& body);
    void tell(DesktopNotification notice, const std::string& place);

    // From the loop, once: everything the start could not use that was reported by then.
    void tellNotUsedSoon();
    void tellNotUsed();

    Notifier& notifier_;
    Scheduler& scheduler_;
    Once notSaved_;
    Once notUsed_;
    std::vector<std::pair<std::string, std::string>> unreadable_; // path, reason
    std::vector<std::string> copies_;
    std::size_t keptPrivate_ = 0;
    std::size_t keptWithoutPads_ = 0;
    Once loginItem_;
};

} // namespace tav
