#pragma once
// The window in which the user records the global shortcut or a workspace's. While it is open every
// hotkey is let go, so pressing a combination that is already ours records it instead of acting; closing
// it stores what the recorder holds and takes the hotkeys again. A combination held elsewhere is refused
// with a message and the earlier one stays.
#include "platform/LifeToken.hpp"
#include "ui/panels/ShortcutHotKeys.hpp"
#include "ui/panels/ShortcutWindowOpener.hpp"
#include "ui/panels/ShortcutWindowView.hpp"

#include <memory>
#include <string>

namespace tav {

class DataStore;
class GlobalPrefsStore;

class ShortcutWindowController final : public ShortcutWindowEvents, public ShortcutWindowOpener {
  public:
    ShortcutWindowController(DataStore& store, GlobalPrefsStore& prefs, ShortcutHotKeys& hotKeys,
                             std::unique_ptr<ShortcutWindowView> window);
    ~ShortcutWindowController() override;

    bool windowShown() const { return windowShown_; }
    bool fading() const { return fading_; }
    const std::string& workspaceID() const { return workspaceID_; }
    ShortcutWindowView& window() { return *window_; }

    void show(const std::string& workspaceID) override;
    // Ignored unless shown and not fading.
    void hide(bool save);

    // The frame on a screen: at most 200 square, 50 less than the screen each way, centred.
    static Rect frameOn(const Rect& screen);
    // The texts of a refusal.
    static std::string refusalText(HotKeyConflict conflict);

    // ShortcutWindowEvents
    void keyDown(const ShortcutKey& key) override;
    void resignedKey() override { hide(true); }

  private:
    void record(const ShortcutKey& key);

    DataStore& store_;
    GlobalPrefsStore& prefs_;
    ShortcutHotKeys& hotKeys_;
    std::unique_ptr<ShortcutWindowView> window_;
    bool windowShown_ = false;
    bool fading_ = false;
    std::string workspaceID_;
    LifeToken alive_;
};

} // namespace tav
