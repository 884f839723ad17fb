#pragma once
// The program as the desktop's active application, as the pads ask for it when they show and slide.
namespace tav {

class ActiveApp {
  public:
    virtual ~ActiveApp() = default;

    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void hide() = 0;
};

} // namespace tav
