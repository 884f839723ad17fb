#pragma once

namespace tav {

// Fetches the browser version list once per run.
class VersionFetcher {
  public:
    virtual ~VersionFetcher() = default;
    // With wait, returns once the reply was handled or the wait ran out, without turning the main loop.
    virtual void fetchUserAgentVersions(bool wait) = 0;
};

} // namespace tav
