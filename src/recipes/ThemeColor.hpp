#pragma once
// A recipe's theme colour: plain components, so recipes need no drawing library.
#include <optional>
#include <string_view>

namespace tav {

struct ThemeColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static ThemeColor white() { return {1, 1, 1, 1}; }
    static ThemeColor black() { return {0, 0, 0, 1}; }
    // "#rrggbb"; absent for anything else.
    static std::optional<ThemeColor> fromHex(std::string_view text);

    bool operator==(const ThemeColor&) const = default;
};

} // namespace tav
