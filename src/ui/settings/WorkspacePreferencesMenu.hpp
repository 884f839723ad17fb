#pragma once
// A workspace's own menu, popped up from its settings panel: its shortcut, the identity its pages load
// with, refresh on switching, mute and external links. Built afresh at every opening, check marks read from
// the store then; the toggles act on the state they were built with, since GTK flips a check before acting.
#include "ui/menus/MenuEntry.hpp"

#include <gtkmm/menu.h>

#include <memory>
#include <string>
#include <vector>

namespace tav {

class DataStore;
class ShortcutWindowOpener;
class UserAgentWindowOpener;

class WorkspacePreferencesMenu : public Gtk::Menu {
  public:
    static std::vector<MenuEntry> rows(const std::string& workspaceID, DataStore& store,
                                       ShortcutWindowOpener& shortcutWindow, UserAgentWindowOpener& userAgentWindow);
    static std::shared_ptr<WorkspacePreferencesMenu> build(const std::string& workspaceID, DataStore& store,
                                                           ShortcutWindowOpener& shortcutWindow,
                                                           UserAgentWindowOpener& userAgentWindow);

    // The workspace's identity as the menu shows it: "Safari" when none is stored.
    static std::string currentAgent(const DataStore& store, const std::string& workspaceID);

  private:
    WorkspacePreferencesMenu() = default;
};

} // namespace tav
