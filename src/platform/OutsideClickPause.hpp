#pragma once
// Holds off the slide-out a click outside the pads would cause while the program itself shows something
// outside them: a system prompt, a file or save panel, a menu. The click-outside watch implements it.
namespace tav {

class OutsideClickPause {
  public:
    virtual ~OutsideClickPause() = default;
    // Negative: until resumed.
    virtual void pause(double seconds) = 0;
    // Ends whatever pause holds, now or after `seconds`.
    virtual void resume(double seconds) = 0;
    // A click the program caused outside the pads (answering a system prompt) is forgotten: a pending
    // slide-out is dropped and the watch starts afresh.
    virtual void restart() = 0;
};

} // namespace tav
