#pragma once
// The info text window: an undecorated panel kept above the pads, translucent and rounded, that takes the
// focus so that any key reaches it. It takes no keyboard grab, so a click into another window takes the
// focus away, which puts it away.
#include "ui/panels/InfoTextView.hpp"
#include "ui/panels/InfoTextWindowView.hpp"
#include "ui/panels/PanelWindow.hpp"

namespace tav {

class InfoTextWindow final : public PanelWindow, public InfoTextWindowView {
  public:
    static constexpr int level = 4;
    static constexpr double cornerRadius = 30;

    // Texts are looked up in `resourceDirectory`.
    explicit InfoTextWindow(std::string resourceDirectory);
    ~InfoTextWindow() override;

    InfoTextView& infoTextView() { return infoTextView_; }

    // InfoTextWindowView
    void setEvents(InfoTextWindowEvents* events) override { events_ = events; }
    std::optional<Rect> mainScreenFrame() const override;
    void loadText(const std::string& resourceName) override;
    void present(const Rect& frame) override;
    void fadeOut(std::function<void()> done) override;

  private:
    std::string resourceDirectory_;
    InfoTextView infoTextView_;
    InfoTextWindowEvents* events_ = nullptr;
};

} // namespace tav
