#pragma once
// A page's permission request as it reaches the program: the focused workspace and slid-out state from the
// stored state, the sliding and the click-outside pause from the application controller, and the prompt.
#include "web/permissions/PagePermissionHost.hpp"

namespace tav {

class AppController;
class DataStore;
class PopupConfirmWindowController;

class AppPermissionHost final : public PagePermissionHost {
  public:
    AppPermissionHost(AppController& controller, DataStore& store, PopupConfirmWindowController& prompt)
        : controller_(controller), store_(store), prompt_(prompt) {}

    bool isFocusedWorkspace(const std::string& workspaceID) const override;
    bool padsSlidOut() const override;
    void slideInCurrentWorkspace() override;
    void pauseTransiencyMonitor(double seconds) override;
    void resumeTransiencyMonitor(double seconds) override;
    void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                               Reply reply) override;
    void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                            Reply reply) override;

  private:
    AppController& controller_;
    DataStore& store_;
    PopupConfirmWindowController& prompt_;
};

} // namespace tav
