#pragma once
// The allow-or-block prompt a page's location or camera request is put to. The pages ask it and the panels
// show it, so it sits below both.
#include <functional>
#include <string>

namespace tav {

class PermissionPrompt {
  public:
    using Reply = std::function<void(bool allowed)>;

    virtual ~PermissionPrompt() = default;
    // Names the asking origin; the answer is stored for that origin in the pad's workspace before `reply` runs.
    virtual void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                                       Reply reply) = 0;
    virtual void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                                    Reply reply) = 0;
};

} // namespace tav
