#pragma once
// How a workspace's live pads follow the switches written in the store (sound, notifications, user agent,
// private mode), and the page permissions the user answered, kept for the pad's workspace.
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "state/DataStore.hpp"
#include "ui/panels/PermissionAnswers.hpp"

#include <memory>
#include <string>

namespace tav {

class ClickOutsideMonitor;
class LivePads;
class WorkspaceTraces;

class WorkspaceSettings final : public PermissionAnswers {
  public:
    static constexpr double privateDataRemovalDelaySeconds = 1.0;

    struct Parts {
        DataStore& store;
        Scheduler& scheduler;
        WorkspaceTraces& traces;
        LivePads& live;
        ClickOutsideMonitor& monitor;
    };
    explicit WorkspaceSettings(Parts parts) : parts_(parts), store_(parts.store) {}
    WorkspaceSettings(const WorkspaceSettings&) = delete;
    WorkspaceSettings& operator=(const WorkspaceSettings&) = delete;

    // The store wrote one of the workspace's switches: its live pads mute or sound, ask for notifications,
    // reload with the new identity or restart in or out of private mode. Leaving private mode removes the
    // workspace's website data a second later unless it is back on by then.
    void workspacePrefsChanged(const DataStore::WorkspacePrefsChange& change);

    // A page's request answered in the prompt: stored for the pad's whole workspace, then passed on. A pad
    // without a record drops the reply uncalled.
    using PermissionReply = PermissionAnswers::Reply;
    void answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                  PermissionReply reply) override;
    void answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                               PermissionReply reply) override;

  private:
    bool answerPermission(bool allowed, const std::string& padID, const std::string& origin,
                          DataStore::OriginAnswer kind, const PermissionReply& reply);

    Parts parts_;
    DataStore& store_;
    // Timers watch it.
    LifeToken alive_;
};

} // namespace tav
