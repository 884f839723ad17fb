#pragma once
#include <optional>
#include <string_view>

namespace tav {

// A colour as non-premultiplied components in [0, 1].
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const Rgba&) const = default;

    static Rgba white() { return {1, 1, 1, 1}; }
    static Rgba black() { return {0, 0, 0, 1}; }
    static Rgba clear() { return {0, 0, 0, 0}; }
};

// "RRGGBB" or "RRGGBBAA" after one optional "#"; anything else is none.
std::optional<Rgba> colorFromHex(std::string_view text);

} // namespace tav
