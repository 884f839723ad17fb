#pragma once
// What the edge trackers read of the program: the preferences they obey and where the pads are. The slide
// they ask for goes to the slides (WorkspaceSlides).
#include <cstdint>
#include <optional>
#include <string>

namespace tav {

class MouseScreenTrackerHost {
  public:
    virtual ~MouseScreenTrackerHost() = default;

    virtual bool disableMouseSlide() const = 0;
    virtual bool disableBothEdgeSlide() const = 0;
    // Trigger place `Corner` (else `Edge`).
    virtual bool triggerPlaceIsCorner() const = 0;
    // `multiScreenBehavior` is `followScreen` (else `followMouse`).
    virtual bool followsScreen() const = 0;
    // `mainState` is `Normal` (slid in); otherwise `Minimized`.
    virtual bool isSlidIn() const = 0;
    // Option set: left 1, right 2, top 4, bottom 8.
    virtual int mainPosition() const = 0;
    virtual void setMainPosition(int position) = 0;
    // Display number of the current main screen.
    virtual std::optional<std::uint32_t> currMainScreen() const = 0;
    // The panel side: "left", "right", "bottom", ... or none.
    virtual std::optional<std::string> dockOrientation() const = 0;
};

namespace padposition {
constexpr int left = 1;
constexpr int right = 2;
constexpr int top = 4;
constexpr int bottom = 8;
} // namespace padposition

} // namespace tav
