#pragma once
// Tells the user, once per run, that settings cannot be saved and where, when the defaults folder refuses a
// write (read-only, full, a folder where a document belongs); and, once, which stored documents cannot be
// read and are left alone; and, once, where the copies of stored documents that could not be used are kept;
// and, once, that starting at login cannot be switched. The program goes on with what it holds.
#include "platform/DefaultsFailures.hpp"
#include "platform/Notifier.hpp"
#include "platform/Scheduler.hpp"
#include "ui/menus/LoginItemWarning.hpp"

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
    void documentNotRead(const std::string& path, const std::string& reason) override;
    // The entry that starts the program at login could not be written or removed.
    void loginItemNotChanged(const std::string& path, const std::string& reason) override;
    // Copies of stored documents that could not be used as they were, as files; nothing to tell when none.
    void documentsKeptAsCopies(const std::vector<std::string>& files);
    // The workspaces whose settings were lost: they start private.
    void workspacesKeptPrivate(const std::vector<std::string>& workspaceIDs);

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

    Notifier& notifier_;
    Scheduler& scheduler_;
    Once notSaved_;
    Once notRead_;
    std::vector<std::pair<std::string, std::string>> unreadable_; // path, reason; told together
    Once loginItem_;
    Once keptPrivate_;
    Once keptCopies_;
};

} // namespace tav
