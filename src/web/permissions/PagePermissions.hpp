#pragma once
// Decides a page's request for the location, the camera and microphone, or screen and device access: from
// the answer the workspace stored for the asking origin, else through the prompt, which names that origin
// and runs from the main loop after the engine's call has returned. A grant never covers another site the
// pad shows later. Screen capture and device lists are never prompted for: only an origin that was allowed
// the camera gets them.
#include "pads/WorkspaceSlides.hpp"
#include "platform/LifeToken.hpp"
#include "platform/OutsideClickPause.hpp"
#include "platform/PermissionPrompt.hpp"
#include "platform/Scheduler.hpp"
#include "web/engine/WebPadServices.hpp"
#include "web/permissions/PagePermissionHost.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class PagePermissions {
  public:
    enum class Kind { location, media, screenOrDevices };
    // Called at most once; a request dropped uncalled is refused by the engine when it is released.
    using Answer = std::function<void(bool allowed)>;

    static constexpr const char* locationMessage = "use your location 📍";
    static constexpr const char* mediaMessage = "use your camera 📷";

    PagePermissions(WebRecords& records, PagePermissionHost& host, WorkspaceSlides& slides, PermissionPrompt& prompt,
                    OutsideClickPause& pause, Scheduler& scheduler);

    // `alive` expires with the asking view; a later answer is then dropped. `origin` is the asking page's
    // ("scheme://host[:port]"); without one the request is refused.
    void decide(Kind kind, const std::string& padID, const std::string& origin, Answer answer, LifeToken::Watch alive);
    // The origin's own answer, else a block the workspace gave before answers were kept per origin.
    static std::optional<bool> storedAnswer(const WebWorkspacePrefs& prefs, Kind kind, const std::string& origin);
    // A page's file panel holds the click-outside watch while it is open.
    void filePanelOpened() { pause_.pause(-1); }
    void filePanelClosed() { pause_.resume(filePanelResumeSeconds); }
    static constexpr double filePanelResumeSeconds = 0.5;

  private:
    void prompt(Kind kind, const std::string& padID, const std::string& origin, const WebPadInfo& info, Answer answer,
                LifeToken::Watch alive);

    WebRecords& records_;
    PagePermissionHost& host_;
    WorkspaceSlides& slides_;
    PermissionPrompt& prompt_;
    OutsideClickPause& pause_;
    Scheduler& scheduler_;
};

} // namespace tav
