#pragma once
#include <cstdint>
#include <optional>

namespace tav {

// Which screen the main pad slides onto.
enum class MultiScreenBehavior : std::int64_t { followMouse = 0, followScreen = 1 };

inline std::optional<MultiScreenBehavior> multiScreenBehaviorFromRaw(std::int64_t raw) {
    if (raw == 0 || raw == 1) return static_cast<MultiScreenBehavior>(raw);
    return std::nullopt;
}

} // namespace tav
