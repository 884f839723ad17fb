#pragma once
// The settings whose change the live pads follow at once (the trigger place, sound, badges only, user agent,
// private mode) and the page permissions the user answered, kept for the pad's workspace.
#include "platform/Scheduler.hpp"
#include "state/PadTriggerPlace.hpp"
#include "state/WorkspacePrefs.hpp"
#include "ui/panels/PermissionAnswers.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class AppShell;
class ClickOutsideMonitor;
class DataStore;
class LivePads;

class WorkspaceSettings final : public PermissionAnswers {
  public:
    static constexpr double privateDataRemovalDelaySeconds = 1.0;

    struct Parts {
        DataStore& store;
        Scheduler& scheduler;
        AppShell& shell;
        LivePads& live;
        ClickOutsideMonitor& monitor;
    };
    explicit WorkspaceSettings(Parts parts)
        : parts_(parts), store_(parts.store), self_(std::make_shared<WorkspaceSettings*>(this)) {}
    WorkspaceSettings(const WorkspaceSettings&) = delete;
    WorkspaceSettings& operator=(const WorkspaceSettings&) = delete;

    // Stores the place, re-lays the shown main pad, refreshes the status image and sidebar, then rebuilds and
    // shows the trackers so resting on the new place works at once.
    void setPadTriggerPlace(PadTriggerPlace place);
    void setPlaySound(const std::string& workspaceID, bool playSound);
    void setBadgeOnly(const std::string& workspaceID, bool badgeOnly);
    void setUserAgent(const std::string& workspaceID, const std::optional<std::string>& userAgent);
    void setPrivateMode(const std::string& workspaceID, bool privateMode);
    // A page's request answered in the prompt: stored for the pad's whole workspace, then passed on. A pad
    // without a record drops the reply uncalled.
    using PermissionReply = PermissionAnswers::Reply;
    void answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                  PermissionReply reply) override;
    void answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                               PermissionReply reply) override;

  private:
    // Changes the workspace's stored prefs when it has an entry; saves "workspaceInfos" either way.
    template <class F> void changeWorkspacePrefs(const std::string& workspaceID, F&& change);
    bool answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                          std::map<std::string, bool> WorkspacePrefs::*field, const PermissionReply& reply);

    Parts parts_;
    DataStore& store_;
    // Timers hold this weakly.
    std::shared_ptr<WorkspaceSettings*> self_;
};

} // namespace tav
