#pragma once
#include "platform/Color.hpp"

#include <optional>
#include <string_view>

namespace tav {

// "RRGGBB" or "RRGGBBAA" after one optional "#"; anything else is none.
std::optional<Rgba> colorFromHex(std::string_view text);

} // namespace tav
