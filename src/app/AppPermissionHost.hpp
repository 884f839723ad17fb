#pragma once
// What a page's permission request needs to know before it prompts, read from the stored state: whether
// the asking workspace is in front and whether the pads are slid out.
#include "web/permissions/PagePermissionHost.hpp"

namespace tav {

class GlobalPrefsStore;

class AppPermissionHost final : public PagePermissionHost {
  public:
    explicit AppPermissionHost(const GlobalPrefsStore& prefs) : prefs_(prefs) {}

    bool isFocusedWorkspace(const std::string& workspaceID) const override;
    bool padsSlidOut() const override;

  private:
    const GlobalPrefsStore& prefs_;
};

} // namespace tav
