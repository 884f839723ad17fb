#pragma once
// What the application menu asks of the program's controller. The controller implements it; the menus hold
// only this reference.
#include "state/PadTriggerPlace.hpp"

#include <string>

namespace tav {

class MenuActions {
  public:
    virtual ~MenuActions() = default;

    virtual void slideInCurrentWorkspace() = 0;
    virtual void slideOut() = 0;
    virtual void showWorkspace(const std::string& workspaceID) = 0;
    // The ordinary quit: pads saved, observers removed.
    virtual void terminate() = 0;

    // Stores the place; the pads, the status image, the sidebar and the trackers follow at once.
    virtual void setPadTriggerPlace(PadTriggerPlace place) = 0;
    virtual void rebuildAndShowTrackers() = 0;
    virtual void removeStatusItem() = 0;
    // Makes a status item only when none exists.
    virtual void ensureStatusItem() = 0;
    // Each pad controller in list order.
    virtual void updateMuteOfAllPads() = 0;
    virtual void reloadAllPads() = 0;

    // The web engine's shared and per-workspace data.
    virtual void clearAllCookies() = 0;
    virtual void removeAllWebsiteDataStores() = 0;
    virtual void cleanWebCache() = 0;

    // The empty id stands for the global shortcut.
    virtual void showShortcutWindow(const std::string& workspaceID) = 0;
    virtual void showShortcutsText() = 0;
    virtual bool hasUpdate() const = 0;
    virtual void installUpdate() = 0;
    virtual void showReleaseNotes() = 0;
    virtual void showAboutPanel() = 0;
    // The login entry at `path` could not be written or removed, for `reason`: the user hears of it.
    virtual void loginItemNotChanged(const std::string& path, const std::string& reason) = 0;
};

} // namespace tav
