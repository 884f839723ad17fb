#pragma once
// The user-agent window: undecorated, kept above the pads, taking the focus so every key reaches its field
// and losing it stores the typed text.
#include "ui/panels/PanelWindow.hpp"
#include "ui/panels/UserAgentView.hpp"
#include "ui/panels/UserAgentWindowView.hpp"

namespace tav {

class UserAgentWindow final : public PanelWindow, public UserAgentWindowView {
  public:
    static constexpr int level = 4;
    static constexpr double cornerRadius = 20;

    UserAgentWindow();
    ~UserAgentWindow() override;

    UserAgentView& userAgentView() { return userAgentView_; }

    // UserAgentWindowView
    void setEvents(UserAgentWindowEvents* events) override { events_ = events; }
    bool hasField() const override { return true; }
    std::string text() const override { return userAgentView_.userAgentField.get_text(); }
    void setText(const std::string& text) override;
    std::optional<Rect> mainScreenFrame() const override;
    void present(const Rect& frame) override;
    void fadeOut(std::function<void()> done) override;

  private:
    bool keyPressed(GdkEventKey* event);

    UserAgentView userAgentView_;
    UserAgentWindowEvents* events_ = nullptr;
};

} // namespace tav
