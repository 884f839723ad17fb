#pragma once
// What the application menu asks, answered from the application controller, the parts around the pads
// and the web engine's data.
#include "ui/menus/MenuActions.hpp"

#include <functional>

namespace tav {

class AboutPanel;
class AppController;
class AppUpdateController;
class AppShell;
class DataStore;

class AppMenuActions final : public MenuActions {
  public:
    // The web engine's shared and per-workspace data, and the program's own quit.
    struct Hooks {
        std::function<void()> clearAllCookies;
        std::function<void()> removeAllWebsiteDataStores;
        std::function<void()> cleanWebCache;
        std::function<void()> quit;
        // The empty id is the global shortcut.
        std::function<void(const std::string&)> showShortcutWindow;
        // The keyboard-shortcut overview.
        std::function<void()> showShortcutsText;
        // The login entry's path and why it could not be changed.
        std::function<void(const std::string&, const std::string&)> loginItemNotChanged;
    };

    AppMenuActions(AppController& controller, AppShell& shell, DataStore& store, AppUpdateController& updates,
                   AboutPanel& about, Hooks hooks);

    void slideInCurrentWorkspace() override;
    void slideOut() override;
    void showWorkspace(const std::string& workspaceID) override;
    void terminate() override;
    void setPadTriggerPlace(PadTriggerPlace place) override;
    void rebuildAndShowTrackers() override;
    void removeStatusItem() override;
    void ensureStatusItem() override;
    void updateMuteOfAllPads() override;
    void reloadAllPads() override;
    void clearAllCookies() override;
    void removeAllWebsiteDataStores() override;
    void cleanWebCache() override;
    void showShortcutWindow(const std::string& workspaceID) override;
    void showShortcutsText() override;
    bool hasUpdate() const override;
    void installUpdate() override;
    void showReleaseNotes() override;
    void showAboutPanel() override;
    void loginItemNotChanged(const std::string& path, const std::string& reason) override;

  private:
    static void run(const std::function<void()>& hook) {
        if (hook) hook();
    }

    AppController& controller_;
    AppShell& shell_;
    DataStore& store_;
    AppUpdateController& updates_;
    AboutPanel& about_;
    Hooks hooks_;
};

} // namespace tav
