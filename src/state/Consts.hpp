#pragma once
// Program-wide values, each made on first use and kept for the run. Read on the main thread only; a
// downloaded version list is applied there too.
#include "state/UAPayload.hpp"
#include "state/UserAgent.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const Rgba&) const = default;
};

class UserAgentTable;

class Consts {
  public:
    static const Rgba& badgeRedColor();
    static const Rgba& badgeOrangeColor();
    static const UAPayload& uaPayload();
    static const std::map<UserAgent, std::string>& userAgents();
    static std::optional<std::string> userAgentString(UserAgent agent);
    static const std::vector<std::string>& supportedFileExtensions();
    // There is no installed Safari to ask on Linux.
    static const std::string& safariVersion();

    // Applies a downloaded version list (main thread).
    static void applyUserAgentVersions(const UAPayload& payload);

  private:
    static UserAgentTable& table();
};

std::string mobileUserAgentString();

} // namespace tav
