#pragma once
// Screen side and corner of a pad, a set of bits. Every integer is a valid value: unknown bits are kept.
#include <cstdint>

namespace tav {

struct PadPosition {
    std::int64_t rawValue = 6;

    static constexpr std::int64_t left = 1;
    static constexpr std::int64_t right = 2;
    static constexpr std::int64_t top = 4;
    static constexpr std::int64_t bottom = 8;

    constexpr PadPosition() = default;
    constexpr explicit PadPosition(std::int64_t raw) : rawValue(raw) {}

    constexpr bool contains(std::int64_t member) const { return (rawValue & member) == member; }
    constexpr PadPosition unionWith(PadPosition other) const { return PadPosition(rawValue | other.rawValue); }
    constexpr PadPosition intersection(PadPosition other) const { return PadPosition(rawValue & other.rawValue); }
    constexpr bool operator==(const PadPosition&) const = default;
};

} // namespace tav
