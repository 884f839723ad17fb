#pragma once
#include "state/MultiScreenBehavior.hpp"
#include "state/PadTriggerPlace.hpp"

#include <cstdint>

namespace tav {

// What the optional preferences start as, and what an absent one reads as; the load fills them in.
namespace global_defaults {
inline constexpr bool disableMouseSlide = false;
inline constexpr bool disableBothEdgeSlide = true;
inline constexpr bool fasterSlide = false;
inline constexpr std::int64_t currScreenNumber = 0;
inline constexpr MultiScreenBehavior multiScreenBehavior = MultiScreenBehavior::followMouse;
inline constexpr PadTriggerPlace padTriggerPlace = PadTriggerPlace::Edge;
} // namespace global_defaults

} // namespace tav
