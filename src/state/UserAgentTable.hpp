#pragma once
// The four identity texts, built from a UAPayload and the Safari version.
#include "state/UAPayload.hpp"
#include "state/UserAgent.hpp"

#include <map>
#include <optional>
#include <string>

namespace tav {

class UserAgentTable {
  public:
    explicit UserAgentTable(std::string safariVersion = "18.3", UAPayload payload = {});

    const UAPayload& payload() const { return payload_; }
    const std::string& safariVersion() const { return safariVersion_; }
    const std::map<UserAgent, std::string>& texts() const { return texts_; }
    std::optional<std::string> text(UserAgent agent) const;

    // Replaces the payload and rebuilds the texts (Chrome, Edge, Mobile, Safari).
    void apply(const UAPayload& payload);

    static std::string buildText(UserAgent agent, const UAPayload& payload, const std::string& safariVersion);

  private:
    std::string safariVersion_;
    UAPayload payload_;
    std::map<UserAgent, std::string> texts_;
};

} // namespace tav
