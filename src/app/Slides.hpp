#pragma once
// Which workspace is shown and when the pads slide in or out: showing a workspace (its main pad slides in,
// the others hide and their notes and badge clear), the main screen, and the click-outside monitor that
// slides the pads out when the user works elsewhere. A slide is settled here from start to end: the state,
// the screen and the input's time, then the main pad's window moves, then the watch, the sidebar, the
// trackers and the sound follow; the pad asks nothing back.
#include "app/ClickOutsideMonitor.hpp"
#include "app/SlideShell.hpp"
#include "app/StartupSteps.hpp"
#include "pads/MainPadScreen.hpp"
#include "pads/PadScreen.hpp"
#include "pads/PadSlides.hpp"
#include "pads/WorkspaceSlides.hpp"
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"
#include "platform/SetOnce.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tav {

class ActiveApp;
class AppPad;
class DataStore;
class GlobalPrefsStore;
class StoredDocuments;
class LivePads;
class NotificationStore;
class WorkspaceMaking;

class Slides final : public OutsideClickTarget, public WorkspaceSlides, public PadSlides {
  public:
    static constexpr double showPauseSeconds = 0.5;
    static constexpr double clearNotesDelaySeconds = 0.25;

    struct Parts {
        DataStore& store;
        GlobalPrefsStore& prefs;
        StoredDocuments& documents;
        Scheduler& scheduler;
        LivePads& live;
        NotificationStore& notes;
        ClickOutsideMonitor& monitor;
        MainScreens& screens;
        // The screens as the pads measure them, and the one of them the main pad lives on.
        PadScreenSource& padScreens;
        MainPadScreen& mainScreen;
        // The time of the user's input a slide answers.
        const ActiveApp& app;
    };
    // The parts made after the slides, which they call: given once by setPeers, before anything slides.
    struct Peers {
        // The sidebar beside the main pad and the edge trackers, which show while the pads are out.
        SlideShell& shell;
        // Makes a queued workspace before it shows and drops the pads of one that has no main pad.
        WorkspaceMaking& workspaces;
    };
    explicit Slides(Parts parts);
    ~Slides() override;
    Slides(const Slides&) = delete;
    Slides& operator=(const Slides&) = delete;
    void setPeers(Peers peers) { peers_.set(peers); }

    ClickOutsideMonitor& monitor() { return parts_.monitor; }

    // While set (a page's element is in full screen) nothing slides out.
    bool freeze = false;

    std::optional<std::uint32_t> currMainScreen() const { return parts_.mainScreen.number(); }
    void setCurrMainScreen(std::optional<std::uint32_t> screenNumber);
    void restoreMainScreen();

    // PadSlides
    void setCurrMainPadScreen(const PadScreen& screen) override;
    void draggedPastEdge(const std::string& padID) override;
    void armClickOutsideMonitor() override;
    bool anyPadInFullscreen() const override;

    void showWorkspace(const std::string& workspaceID) override;
    void slideInCurrentWorkspace() override;
    void showWorkspaceNumber(int number);
    void slideOut() override;
    std::string previousWorkspace(const std::string& workspaceID) const;
    std::string nextWorkspace(const std::string& workspaceID) const;
    // What to show once the workspace in front is gone: its previous, else its next, else the index page
    // (empty). Nothing for a workspace behind the shown one, which stays in front.
    std::optional<std::string> workspaceAfterClosing(const std::string& workspaceID) const;
    void clearWorkspaceNotifications(const std::string& workspaceID);
    void clearWorkspaceBadge(const std::string& workspaceID);

    // Slides the pads out after a click outside them, when the preference asks for it.
    void loseFocusAction() override;
    bool ignoreOutsideClicks() const override;

  private:
    void scheduleNotesClearing(const std::string& workspaceID);
    // The shown workspace's main pad comes in, or snaps to its edge when it is in already; true when it slid
    // and armed the click-outside watch.
    bool slideIn(AppPad& pad, bool animated);
    void slideOutPad(AppPad& pad);
    SlideStart slideStart() const;

    Parts parts_;
    SetOnce<Peers> peers_;
    DataStore& store_;
    GlobalPrefsStore& prefs_;
    StoredDocuments& documents_;
    // Timers watch it.
    LifeToken alive_;
};

} // namespace tav
