#pragma once
// Shows a help text centred on the main screen until a key or a click elsewhere fades it out. Made once
// and kept for the run; a request while it is up or fading is ignored.
#include "platform/LifeToken.hpp"
#include "ui/panels/InfoTextWindowView.hpp"

#include <memory>

namespace tav {

class InfoTextWindowController final : public InfoTextWindowEvents {
  public:
    explicit InfoTextWindowController(std::unique_ptr<InfoTextWindowView> window);
    ~InfoTextWindowController() override;
    InfoTextWindowController(const InfoTextWindowController&) = delete;
    InfoTextWindowController& operator=(const InfoTextWindowController&) = delete;

    bool windowShown() const { return windowShown_; }
    bool fading() const { return fading_; }
    InfoTextWindowView& window() { return *window_; }

    void show(const std::string& resourceName, double width, double height);
    void hide();

    // The requested size, at most the screen less 50 each way, centred; the zero frame without a screen.
    static Rect frameOn(const std::optional<Rect>& screen, double width, double height);

    // InfoTextWindowEvents
    void keyDown() override { hide(); }
    void resignedKey() override { hide(); }

  private:
    std::unique_ptr<InfoTextWindowView> window_;
    bool windowShown_ = false;
    bool fading_ = false;
    LifeToken alive_;
};

} // namespace tav
