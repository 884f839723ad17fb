#pragma once
// What a page's permission request needs to know of the pads around it before it prompts. The application
// side implements it from the stored state.
#include <string>

namespace tav {

class PagePermissionHost {
  public:
    virtual ~PagePermissionHost() = default;
    virtual bool isFocusedWorkspace(const std::string& workspaceID) const = 0;
    virtual bool padsSlidOut() const = 0;
};

} // namespace tav
