#pragma once
// The update feed over libsoup on the main loop: a GET with the default TLS checks, one deadline for the whole
// exchange and a size cap. Checks asked for while one runs share its answer.
#include "platform/GOwned.hpp"
#include "platform/UpdateChecker.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

typedef struct _SoupSession SoupSession;

namespace tav {

class SoupUpdateChecker final : public UpdateChecker {
  public:
    static constexpr unsigned kTimeoutSeconds = 60;
    static constexpr std::size_t kMaxFeedBytes = 64 * 1024;

    SoupUpdateChecker(std::string feedAddress, std::string runningVersion);
    ~SoupUpdateChecker() override;
    SoupUpdateChecker(const SoupUpdateChecker&) = delete;
    SoupUpdateChecker& operator=(const SoupUpdateChecker&) = delete;

    void checkNow(Done done) override;

  private:
    struct Request;
    void finish(const UpdateCheckResult& result);

    std::string feedAddress_;
    std::string runningVersion_;
    GRef<SoupSession> session_;
    Request* running_ = nullptr;
    unsigned invalidAnswer_ = 0;
    std::vector<Done> waiting_;
};

} // namespace tav
