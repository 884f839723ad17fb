#pragma once
// The global shortcuts (the pads' own and one per workspace) and the keys a shown pad answers: which
// workspace a key shows, slides in or out.
#include "pads/PadKeys.hpp"
#include "platform/HotKeyService.hpp"
#include "platform/LifeToken.hpp"
#include "ui/panels/ShortcutHotKeys.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tav {

class AppShell;
class DataStore;
class GlobalPrefsStore;
class MainScreens;
class Slides;

class HotKeys final : public ShortcutHotKeys, public PadKeys {
  public:
    // Names a hotkey in the hotkey service, followed by the workspace id ("" for the global shortcut).
    static constexpr const char* hotKeyPrefix = "TavlorenHotKey_";

    struct Parts {
        const DataStore& store;
        GlobalPrefsStore& prefs;
        HotKeyService& service;
        AppShell& shell;
        MainScreens& screens;
        Slides& slides;
    };
    explicit HotKeys(Parts parts);
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    void registerAllHotKeys() override;
    void registerHotKey(const std::string& workspaceID);
    // Releases every hotkey but remembers them, so the keys can be recorded without firing.
    void unregisterAllHotKeys() override;
    // A closed workspace's combination is free again, for another workspace or another program.
    void releaseHotKeyOfClosedWorkspace(const std::string& workspaceID);
    void handleHotKey(const std::string& workspaceID);
    // The pad key commands; true when the key was used.
    bool handlePadShortcut(const PadKeyEvent& event) override;
    // The combination each id holds, also while they are released for recording.
    const std::map<std::string, HotKeyCombination>& workspaceHotKeys() const { return workspaceHotKeys_; }
    // Whether the combination could be the shortcut of the id: not another of ours, not another program's.
    HotKeyConflict hotKeyConflict(const std::string& workspaceID, HotKeyCombination combination) const override;

  private:
    Parts parts_;
    const DataStore& store_;
    GlobalPrefsStore& prefs_;
    std::map<std::string, HotKeyCombination> workspaceHotKeys_;
    // Hotkey callbacks watch it.
    LifeToken alive_;
};

} // namespace tav
