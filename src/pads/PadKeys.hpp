#pragma once
// What a pad asks of the keyboard side of the program: the pad key commands and the time of the user's
// latest input. The hotkeys coordinator implements it.
#include "pads/PadKeyCommand.hpp"

#include <cstdint>

namespace tav {

class PadKeys {
  public:
    virtual ~PadKeys() = default;

    // True when the key was used.
    virtual bool handlePadShortcut(const PadKeyEvent& event) = 0;
    // The X time of the user's latest input the program saw, its global shortcuts included: a pad brought
    // forward for it takes the keyboard.
    virtual std::uint32_t userEventTime() const = 0;
};

} // namespace tav
