#pragma once
// What a page's permission request needs of the program around it: the pads' state and the prompt. The application side
// implements it.
#include <functional>
#include <string>

namespace tav {

class PagePermissionHost {
  public:
    using Reply = std::function<void(bool allowed)>;

    virtual ~PagePermissionHost() = default;
    virtual bool isFocusedWorkspace(const std::string& workspaceID) const = 0;
    virtual bool padsSlidOut() const = 0;
    virtual void slideInCurrentWorkspace() = 0;
    // The prompt naming the asking origin; its answer is stored for that origin in the pad's workspace before
    // `reply` runs.
    virtual void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                                       Reply reply) = 0;
    virtual void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                                    Reply reply) = 0;
};

} // namespace tav
