#pragma once
// What a pad asks of the slides outside a slide: a drag that ends on another screen makes it the main
// screen, a drag past the edge slides the pads out, the sub pad's menu arms the click-outside watch, and
// whether a page holds the screen in full screen. The slides coordinator implements it; a slide itself is
// started from there with all it needs (SlideStart).
#include "pads/PadScreen.hpp"

#include <cstdint>
#include <string>

namespace tav {

// What the slides settle before a main pad slides: the time of the user's input that asked for it (the
// window takes the keyboard with it) and whether a pad holds the screen in full screen (the window then
// stays where it is as it goes, and the program stays shown).
struct SlideStart {
    std::uint32_t eventTime = 0;
    bool someFullscreen = false;
};

class PadSlides {
  public:
    virtual ~PadSlides() = default;

    virtual void setCurrMainPadScreen(const PadScreen& screen) = 0;
    // The main pad was dragged past the screen's edge: the pads slide out; the click-outside watch stays.
    virtual void draggedPastEdge(const std::string& padID) = 0;
    virtual void armClickOutsideMonitor() = 0;
    virtual bool anyPadInFullscreen() const = 0;
};

} // namespace tav
