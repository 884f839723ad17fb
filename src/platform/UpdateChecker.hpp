#pragma once
// Asks the update feed of the running version whether a newer release exists. It only tells: nothing is
// downloaded or run, and a found release is offered as the address of its page.
#include <functional>
#include <optional>
#include <string>

namespace tav {

struct AvailableUpdate {
    std::string version;
    // An http or https address, opened in the browser.
    std::string releasePageURL;
};

struct UpdateCheckResult {
    // None when the feed names no newer release.
    std::optional<AvailableUpdate> update;
    // Set when the check failed; then there is no update.
    std::optional<std::string> error;
};

class UpdateChecker {
  public:
    using Done = std::function<void(const UpdateCheckResult&)>;

    virtual ~UpdateChecker() = default;
    // Answers once, on the main loop, never from inside the call.
    virtual void checkNow(Done done) = 0;
};

} // namespace tav
