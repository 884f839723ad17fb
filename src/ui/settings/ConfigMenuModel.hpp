#pragma once
// The decisions of the workspace settings panel without its widgets: what each control shows for a
// workspace, read from the store at every opening, and what each control does. Actions act on the workspace
// of the last set-up and say what the panel shows next and whether it closes.
#include "pads/MainPadActions.hpp"
#include "ui/settings/ConfigMenuSeams.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class DataStore;

struct ConfigMenuState {
    std::string title;
    std::string subtitle;
    // The hibernate switch: on while the workspace is awake.
    bool awake = true;
    bool notificationOn = true;
    std::string notificationTooltip;
    bool privateModeOn = false;
    std::string privateModeTooltip;
    // None without stored preferences: the switch keeps the state it had.
    std::optional<bool> playSound, liveNotification, mobileMode, autoRefresh;
};

// What a control's action leaves for the panel to show; none keeps what is shown.
struct ConfigMenuEffect {
    bool close = false;
    std::optional<bool> awake;
    std::optional<bool> notificationOn;
    std::optional<std::string> notificationTooltip;
    std::optional<bool> privateModeOn;
};

class ConfigMenuModel {
  public:
    using Tooltip = std::function<std::string(const std::string& workspaceID)>;

    ConfigMenuModel(DataStore& store, const ConfigMenuSeams& seams, Tooltip tooltip);

    // At most one split at a line break; empty pieces are dropped and do not use up the split.
    static std::vector<std::string> splitTooltip(const std::string& text);

    ConfigMenuState setup(const std::string& workspaceID);
    const std::optional<std::string>& workspaceID() const { return workspaceID_; }
    const std::optional<std::string>& domainID() const { return domainID_; }

    ConfigMenuEffect padTitleClicked();
    ConfigMenuEffect deleteWorkspace();
    ConfigMenuEffect hibernateWorkspace();
    // The switches pass their new state.
    ConfigMenuEffect soundSwitched(bool on);
    ConfigMenuEffect notificationsSwitched(bool on);
    ConfigMenuEffect autoRefreshSwitched(bool on);
    ConfigMenuEffect runPadAction(MainPadActions::PadAction action);
    ConfigMenuEffect refreshPad();
    ConfigMenuEffect toggleNotifications();
    ConfigMenuEffect togglePrivateMode();
    ConfigMenuEffect editShortcut();

    static std::string notificationTooltip(bool badgeOnly);
    static std::string privateModeTooltip(bool privateMode);

  private:
    DataStore& store_;
    ConfigMenuSeams seams_;
    Tooltip tooltip_;
    std::optional<std::string> workspaceID_;
    std::optional<std::string> domainID_;
};

} // namespace tav
