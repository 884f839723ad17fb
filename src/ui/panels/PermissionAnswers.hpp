#pragma once
// Where the prompt's answers go: the workspace settings store each for the asking origin in the pad's
// workspace and then pass it on to the page.
#include <functional>
#include <string>

namespace tav {

class PermissionAnswers {
  public:
    using Reply = std::function<void(bool allowed)>;

    virtual ~PermissionAnswers() = default;
    virtual void answerLocationPermission(bool allowed, const std::string& padID, const std::string& origin,
                                          Reply reply) = 0;
    virtual void answerMediaPermission(bool allowed, const std::string& padID, const std::string& origin,
                                       Reply reply) = 0;
};

} // namespace tav
