#pragma once
// The one allow-or-block prompt for a page's location or camera request: shown centred on the asking pad,
// answered once, and refusing every request that arrives while it is up or fading.
#include "platform/Geometry.hpp"
#include "platform/LifeToken.hpp"
#include "platform/PermissionPrompt.hpp"
#include "ui/panels/PermissionAnswers.hpp"
#include "ui/panels/PromptWindow.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class PopupConfirmWindowController final : public PermissionPrompt {
  public:
    // The asking pad's workspace and the frame to centre on (the main pad frame for a main pad, else the
    // pad's own); none when the pad has no record.
    struct PadPlace {
        std::string workspaceID;
        Rect frame;
    };
    using PlaceOf = std::function<std::optional<PadPlace>(const std::string& padID)>;
    using WindowMaker = std::function<std::unique_ptr<PromptWindow>()>;

    PopupConfirmWindowController(PermissionAnswers& answers, PlaceOf placeOf, WindowMaker makeWindow);

    void askLocationPermission(const std::string& padID, const std::string& origin, const std::string& message,
                               Reply reply) override;
    void askMediaPermission(const std::string& padID, const std::string& origin, const std::string& message,
                            Reply reply) override;
    void answer(bool yes);
    void hide();

    bool windowShown() const { return windowShown_; }
    bool fading() const { return fading_; }

  private:
    using Route = void (PermissionAnswers::*)(bool, const std::string&, const std::string&, PermissionAnswers::Reply);
    void ask(Route route, const std::string& padID, const std::string& origin, const std::string& message,
             PermissionAnswers::Reply reply);
    PromptWindow& window();

    PermissionAnswers& answers_;
    PlaceOf placeOf_;
    WindowMaker makeWindow_;
    std::unique_ptr<PromptWindow> window_;
    bool windowShown_ = false;
    bool fading_ = false;
    std::function<void(bool)> callback_;
    // Fade completions watch it.
    LifeToken alive_;
};

} // namespace tav
