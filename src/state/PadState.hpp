#pragma once
#include <cstdint>
#include <optional>

namespace tav {

// Slid in (Normal) or slid out (Minimized).
enum class PadState : std::int64_t { Normal = 0, Minimized = 1 };

inline std::optional<PadState> padStateFromRaw(std::int64_t raw) {
    if (raw == 0 || raw == 1) return static_cast<PadState>(raw);
    return std::nullopt;
}

} // namespace tav
