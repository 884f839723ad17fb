#pragma once
// What a pad asks of the slides: the screen the main pad lives on, the click-outside watch that slides the
// pads out, and whether a page holds the screen in full screen. The slides coordinator implements it.
#include "pads/PadScreen.hpp"

#include <optional>

namespace tav {

class PadSlides {
  public:
    virtual ~PadSlides() = default;

    // None while no screen was chosen or the chosen one is gone.
    virtual std::optional<PadScreen> currMainPadScreen() const = 0;
    virtual void setCurrMainPadScreen(const PadScreen& screen) = 0;
    virtual void armClickOutsideMonitor() = 0;
    virtual bool anyPadInFullscreen() const = 0;
};

} // namespace tav
