#pragma once
// The small window in which the user types a workspace's own browser identity. Update, Return or a click
// elsewhere stores the text (the workspace's pads reload with it); Cancel and Escape leave it unchanged.
#include "platform/LifeToken.hpp"
#include "ui/panels/UserAgentWindowOpener.hpp"
#include "ui/panels/UserAgentWindowView.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tav {

class UserAgentWindowController final : public UserAgentWindowEvents, public UserAgentWindowOpener {
  public:
    using Commit = std::function<void(const std::string& workspaceID, const std::string& userAgent)>;
    static constexpr double width = 300;
    static constexpr double height = 130;

    // `mainFrame`: the stored main pad frame the window centres on.
    UserAgentWindowController(std::unique_ptr<UserAgentWindowView> window, std::function<Rect()> mainFrame,
                              Commit commit);
    ~UserAgentWindowController() override;
    UserAgentWindowController(const UserAgentWindowController&) = delete;
    UserAgentWindowController& operator=(const UserAgentWindowController&) = delete;

    bool windowShown() const { return windowShown_; }
    bool fading() const { return fading_; }
    const std::string& workspaceID() const { return workspaceID_; }

    void show(const std::string& workspaceID, const std::string& userAgent) override;
    // Ignored unless shown and not fading; the commit happens before the fade.
    void hide(bool commit);

    // 300 x 130 centred on the main frame, or on the main screen while the main frame is empty.
    static Rect frameFor(const Rect& mainFrame, const std::optional<Rect>& mainScreen);
    // The text the field shows for a stored identity.
    static std::string fieldText(const std::string& userAgent);

    // UserAgentWindowEvents
    void updateClicked() override { hide(true); }
    void cancelClicked() override { hide(false); }
    bool keyDown(std::uint32_t flags, const std::string& keyName) override;
    void resignedKey() override { hide(true); }

  private:
    std::unique_ptr<UserAgentWindowView> window_;
    std::function<Rect()> mainFrame_;
    Commit commit_;
    bool windowShown_ = false;
    bool fading_ = false;
    std::string workspaceID_;
    LifeToken alive_;
};

} // namespace tav
