#pragma once
// A page's permission request as it reaches the program: the focused workspace and slid-out state from the
// stored state, the sliding, and the prompt.
#include "web/permissions/PagePermissionHost.hpp"

namespace tav {

class Slides;
class DataStore;
class PopupConfirmWindowController;

class AppPermissionHost final : public PagePermissionHost {
  public:
    AppPermissionHost(Slides& slides, DataStore& store, PopupConfirmWindowController& prompt)
        : slides_(slides), store_(store), prompt_(prompt) {}

    bool isFocusedWorkspace(const std::string& workspaceID) const override;
    bool padsSlidOut() const override;
    void slideInCurrentWorkspace() override;
    void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                               Reply reply) override;
    void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                            Reply reply) override;

  private:
    Slides& slides_;
    DataStore& store_;
    PopupConfirmWindowController& prompt_;
};

} // namespace tav
