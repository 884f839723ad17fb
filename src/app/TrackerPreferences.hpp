#pragma once
// What the edge trackers obey, read where it is kept: the stored preferences, the main screen the slides
// keep and the panel's side on the desktop.
#include "app/trackers/MouseScreenTrackerHost.hpp"

namespace tav {

class GlobalPrefsStore;
class MainScreens;
class Slides;

class TrackerPreferences final : public MouseScreenTrackerHost {
  public:
    TrackerPreferences(GlobalPrefsStore& prefs, const Slides& slides, const MainScreens& screens)
        : prefs_(prefs),
          slides_(slides),
          screens_(screens) {}

    bool disableMouseSlide() const override;
    bool disableBothEdgeSlide() const override;
    bool triggerPlaceIsCorner() const override;
    bool followsScreen() const override;
    bool isSlidIn() const override;
    int mainPosition() const override;
    void setMainPosition(int position) override;
    std::optional<std::uint32_t> currMainScreen() const override;
    std::optional<std::string> dockOrientation() const override;

  private:
    GlobalPrefsStore& prefs_;
    const Slides& slides_;
    const MainScreens& screens_;
};

} // namespace tav
