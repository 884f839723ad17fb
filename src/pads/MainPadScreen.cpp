/*
 * Resolves the stored display number by searching the source's screens, returning the first match
 * by value.
 */
#include "pads/MainPadScreen.hpp"

namespace tav {

std::optional<PadScreen> MainPadScreen::screen() const {
    if (!number_) return std::nullopt;
    for (const auto& screen : screens_.screens())
        if (screen.number == *number_) return screen;
    return std::nullopt;
}

} // namespace tav
