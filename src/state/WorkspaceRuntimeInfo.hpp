#pragma once
#include <cstdint>
#include <optional>

namespace tav {

// Per-workspace state of one run; never stored.
struct WorkspaceRuntimeInfo {
    // 9007199254740991 (2^53 - 1) is the dot badge.
    std::optional<std::int64_t> badge;
    bool inFullscreen = false;
};

inline constexpr std::int64_t kDotBadge = 9007199254740991;

} // namespace tav
