#pragma once
// The program as the desktop's active application, as the pads ask for it when they show and slide.
#include <cstdint>

namespace tav {

class ActiveApp {
  public:
    virtual ~ActiveApp() = default;

    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void hide() = 0;
    // The X time of the user's latest input the program saw, its global shortcuts included: a window brought
    // forward for it takes the keyboard.
    virtual std::uint32_t userEventTime() const = 0;
};

} // namespace tav
