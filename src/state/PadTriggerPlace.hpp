#pragma once
#include <cstdint>
#include <optional>

namespace tav {

// Where the main pad is triggered: a screen edge or a corner.
enum class PadTriggerPlace : std::int64_t { Edge = 0, Corner = 1 };

inline std::optional<PadTriggerPlace> padTriggerPlaceFromRaw(std::int64_t raw) {
    if (raw == 0 || raw == 1) return static_cast<PadTriggerPlace>(raw);
    return std::nullopt;
}

} // namespace tav
