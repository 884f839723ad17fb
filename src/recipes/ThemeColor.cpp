/*
 * Reads a "#rrggbb" colour into components from 0 to 1, with full opacity.
 */
#include "recipes/ThemeColor.hpp"

#include <glib.h>

namespace tav {

std::optional<ThemeColor> ThemeColor::fromHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // Each pass reads two digits: "#ff8000" gives 255, 128 and 0, so green is about 0.502.
        const int high = g_ascii_xdigit_value(text[1 + 2 * i]);
        const int low = g_ascii_xdigit_value(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        parts[i] = high * 16 + low;
    }
    return ThemeColor{parts[0] / 255.0, parts[1] / 255.0, parts[2] / 255.0, 1};
}

} // namespace tav
