#pragma once
// The four built-in browser identities, named by their stored raw values.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class UserAgent { Safari, Chrome, Mobile, Edge };

inline constexpr std::array<UserAgent, 4> kAllUserAgents = {UserAgent::Safari, UserAgent::Chrome, UserAgent::Mobile,
                                                            UserAgent::Edge};

inline std::string_view rawValue(UserAgent agent) {
    switch (agent) {
    case UserAgent::Safari:
        return "Safari";
    case UserAgent::Chrome:
        return "Chrome";
    case UserAgent::Mobile:
        return "Mobile";
    case UserAgent::Edge:
        return "Edge";
    }
    return "Safari";
}

// Exact, case-sensitive match; any other text is an identity text of its own.
inline std::optional<UserAgent> userAgentFromRaw(std::string_view text) {
    for (UserAgent agent : kAllUserAgents)
        if (rawValue(agent) == text) return agent;
    return std::nullopt;
}

} // namespace tav
