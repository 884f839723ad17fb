/*
 * Builds the preferences menu of one workspace from the store's current values. rows() turns the
 * preferences into menu entries whose actions write to the store or open a window, and build()
 * turns those entries into GTK menus. The ticks are a snapshot from the moment of building, so a
 * new menu is needed to show later changes.
 */
#include "ui/settings/WorkspacePreferencesMenu.hpp"

#include "ui/menus/GtkMenuBuilder.hpp"
#include "ui/menus/KeyCodeTransformer.hpp"
#include "ui/menus/KeyTransformer.hpp"

#include "platform/Localization.hpp"
#include "state/DataStore.hpp"
#include "state/UserAgent.hpp"
#include "ui/panels/ShortcutWindowOpener.hpp"
#include "ui/panels/UserAgentWindowOpener.hpp"

namespace tav {

namespace {

MenuEntry check(const char* key, bool checked, std::function<void()> action) {
    return MenuEntry{
        .kind = MenuEntry::Kind::check, .title = localized(key), .checked = checked, .action = std::move(action)};
}

} // namespace

std::string WorkspacePreferencesMenu::currentAgent(const DataStore& store, const std::string& workspaceID) {
    const auto prefs = store.workspacePrefs(workspaceID);
    // A workspace without preferences, or without an agent of its own, counts as using Safari, so
    // that row is ticked by default.
    return prefs && prefs->userAgent ? *prefs->userAgent : std::string(rawValue(UserAgent::Safari));
}

std::vector<MenuEntry> WorkspacePreferencesMenu::rows(const std::string& workspaceID, DataStore& store,
                                                      ShortcutWindowOpener& shortcutWindow,
                                                      UserAgentWindowOpener& userAgentWindow) {
    // The actions run after this function has returned, so they capture these pointers and their
    // own copy of the workspace ID, not the reference parameters. The store and both openers must
    // outlive the menu.
    DataStore* s = &store;
    ShortcutWindowOpener* shortcuts = &shortcutWindow;
    UserAgentWindowOpener* agentWindow = &userAgentWindow;
    const auto prefs = store.workspacePrefs(workspaceID);
    std::vector<MenuEntry> rows;

    MenuEntry shortcut{.title = localized("Keyboard Shortcut"),
                       .action = [shortcuts, workspaceID] { shortcuts->show(workspaceID); }};
    // The combination is used only with exactly two numbers: the first is the key, the second its
    // modifiers. With another count the row appears without a shortcut beside it.
    if (prefs && prefs->shortcutCombo.size() == 2) {
        const auto& combo = prefs->shortcutCombo;
        shortcut.keyEquivalent = KeyCodeTransformer::keyString(combo[0], combo[1]);
        shortcut.keyEquivalentFlags = KeyTransformer::cocoaFlags(static_cast<std::uint32_t>(combo[1]));
    }
    rows.push_back(std::move(shortcut));
    rows.push_back(MenuEntry::separator());

    const std::string current = currentAgent(store, workspaceID);
    MenuEntry agents{.kind = MenuEntry::Kind::submenu, .title = localized("User Agent")};
    for (UserAgent agent : kAllUserAgents) {
        const std::string name(rawValue(agent));
        // The agent's raw name is both the title, not localized, and the value stored, so the tick
        // is a plain string comparison.
        agents.submenu.push_back(MenuEntry{.kind = MenuEntry::Kind::check,
                                           .title = name,
                                           .checked = name == current,
                                           .action = [s, workspaceID, name] { s->setUserAgent(workspaceID, name); }});
    }
    // Ticked when the current text is not a known agent's name: with "MyAgent/1.0" stored, the
    // rows above are unticked and this one is ticked. The action reads the agent again when
    // clicked, so the window opens with the value of that moment.
    agents.submenu.push_back(check("Custom", !userAgentFromRaw(current), [s, agentWindow, workspaceID] {
        agentWindow->show(workspaceID, currentAgent(*s, workspaceID));
    }));
    rows.push_back(std::move(agents));
    rows.push_back(MenuEntry::separator());

    // A missing value counts as off. The action writes the opposite of what the row showed when it
    // was built.
    const bool autoRefresh = prefs && prefs->autoRefresh.value_or(false);
    rows.push_back(check("Automatically Refresh When Switching to", autoRefresh,
                         [s, workspaceID, autoRefresh] { s->setAutoRefresh(workspaceID, !autoRefresh); }));
    // The row shows mute while the store keeps sound, so the values are reversed: a ticked row has
    // muted true, and passing that to setPlaySound turns the sound on. Without stored preferences
    // the row is ticked.
    const bool muted = !prefs || !prefs->playSound;
    rows.push_back(
        check("Mute Current Workspace", muted, [s, workspaceID, muted] { s->setPlaySound(workspaceID, muted); }));
    const bool external = prefs && prefs->alwaysOpenExternal.value_or(false);
    rows.push_back(check("Always Open Links in External Browser", external,
                         [s, workspaceID, external] { s->setAlwaysOpenExternal(workspaceID, !external); }));
    return rows;
}

std::shared_ptr<WorkspacePreferencesMenu> WorkspacePreferencesMenu::build(const std::string& workspaceID,
                                                                          DataStore& store,
                                                                          ShortcutWindowOpener& shortcutWindow,
                                                                          UserAgentWindowOpener& userAgentWindow) {
    std::shared_ptr<WorkspacePreferencesMenu> menu(new WorkspacePreferencesMenu());
    GtkMenuBuilder::fill(*menu, rows(workspaceID, store, shortcutWindow, userAgentWindow), nullptr,
                         [](const MenuEntry& row) -> Gtk::Menu* {
                             // Gtk::manage leaves the submenu's lifetime to the widget it gets
                             // attached to. Its own fill has no submenu maker, so the rows inside
                             // a submenu must not be submenus themselves.
                             auto* sub = Gtk::manage(new Gtk::Menu());
                             GtkMenuBuilder::fill(*sub, row.submenu, nullptr, nullptr);
                             return sub;
                         });
    return menu;
}

} // namespace tav
