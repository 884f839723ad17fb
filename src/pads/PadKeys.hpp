#pragma once
// What a pad asks of the keyboard side of the program: the pad key commands. The hotkeys coordinator
// implements it.
#include "pads/PadKeyCommand.hpp"

namespace tav {

class PadKeys {
  public:
    virtual ~PadKeys() = default;

    // True when the key was used.
    virtual bool handlePadShortcut(const PadKeyEvent& event) = 0;
};

} // namespace tav
