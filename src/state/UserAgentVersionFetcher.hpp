#pragma once
// Downloads "/ua/ua2.json" from the service base address on a worker thread of its own. The start-up wait
// blocks on a condition variable, so nothing else on the main loop runs meanwhile; a reply that comes
// after the wait is handed to the main loop and applied there.
#include "state/UAPayload.hpp"
#include "state/VersionFetcher.hpp"

#include <chrono>
#include <functional>
#include <string>

namespace tav {

class UserAgentVersionFetcher final : public VersionFetcher {
  public:
    using Apply = std::function<void(const UAPayload&)>;

    // An empty base address turns the download off.
    UserAgentVersionFetcher(std::string baseURL, Apply apply,
                            std::chrono::milliseconds maxWait = std::chrono::milliseconds(2000));

    void fetchUserAgentVersions(bool wait) override;

    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

  private:
    std::string baseURL_;
    Apply apply_;
    std::chrono::milliseconds maxWait_;
};

} // namespace tav
