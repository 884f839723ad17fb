#pragma once
// Which workspace is shown and when the pads slide in or out: showing a workspace (its main pad slides in,
// the others hide and their notes and badge clear), the main screen, and the click-outside monitor that
// slides the pads out when the user works elsewhere. It answers the pads' questions about their screen.
#include "app/ClickOutsideMonitor.hpp"
#include "app/StartupSteps.hpp"
#include "pads/PadScreen.hpp"
#include "pads/PadShell.hpp"
#include "pads/PadSlides.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/Scheduler.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class DataStore;
class LivePads;
class NotificationStore;
class NotificationsList;
class WorkspaceMaking;

class Slides final : public OutsideClickTarget, public WorkspaceSlides, public PadSlides {
  public:
    static constexpr double showPauseSeconds = 0.5;
    static constexpr double clearNotesDelaySeconds = 0.25;

    struct Parts {
        DataStore& store;
        Scheduler& scheduler;
        LivePads& live;
        NotificationStore& notes;
        // The sidebar beside the main pad and the edge trackers, which show while the pads are out.
        PadShell& shell;
        NotificationsList& notesList;
        ClickOutsideMonitor& monitor;
        MainScreens& screens;
        // The screens as the pads measure them.
        PadScreenSource& padScreens;
        // Makes a queued workspace before it shows and drops the pads of one that has no main pad.
        WorkspaceMaking& workspaces;
    };
    explicit Slides(Parts parts);
    ~Slides() override;
    Slides(const Slides&) = delete;
    Slides& operator=(const Slides&) = delete;

    ClickOutsideMonitor& monitor() { return parts_.monitor; }

    // While set (a page's element is in full screen) nothing slides out.
    bool freeze = false;

    std::optional<std::uint32_t> currMainScreen() const { return currMainScreen_; }
    void setCurrMainScreen(std::optional<std::uint32_t> screenNumber);
    void restoreMainScreen();

    // PadSlides
    std::optional<PadScreen> currMainPadScreen() const override;
    void setCurrMainPadScreen(const PadScreen& screen) override;
    void armClickOutsideMonitor() override;
    bool anyPadInFullscreen() const override;

    void showWorkspace(const std::string& workspaceID) override;
    void slideInCurrentWorkspace() override;
    void showWorkspaceNumber(int number);
    void slideOut() override;
    std::string previousWorkspace(const std::string& workspaceID) const;
    std::string nextWorkspace(const std::string& workspaceID) const;
    // What to show once a workspace is gone: its previous, else its next, else the index page (empty).
    std::string workspaceAfterClosing(const std::string& workspaceID) const;
    void clearWorkspaceNotifications(const std::string& workspaceID);
    void clearWorkspaceBadge(const std::string& workspaceID);

    // Slides the pads out after a click outside them, when the preference asks for it.
    void loseFocusAction() override;
    bool ignoreOutsideClicks() const override;

  private:
    void scheduleNotesClearing(const std::string& workspaceID);

    Parts parts_;
    DataStore& store_;
    std::optional<std::uint32_t> currMainScreen_;
    // Timers hold this weakly.
    std::shared_ptr<Slides*> self_;
};

} // namespace tav
