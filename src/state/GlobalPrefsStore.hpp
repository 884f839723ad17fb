#pragma once
// The application's preferences, held as a value and written whole as the "globalPrefs" document at each
// change. Main thread only. Each setter saves and then announces the preference it changed, once; the load
// announces nothing.
#include "state/GlobalPrefs.hpp"

#include <sigc++/signal.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class StoredDocuments;

class GlobalPrefsStore {
  public:
    // Reads nothing.
    explicit GlobalPrefsStore(StoredDocuments& documents) : documents_(documents) {}
    GlobalPrefsStore(const GlobalPrefsStore&) = delete;
    GlobalPrefsStore& operator=(const GlobalPrefsStore&) = delete;

    enum class GlobalPref {
        mainFrame,
        mainState,
        mainPosition,
        currFocusedWorkspace,
        autoSlideOut,
        autoMute,
        enableFullScreen,
        launchAtLogin,
        hideStatusIcon,
        fasterSlide,
        shortcutCombo,
        currScreenNumber,
        multiScreenBehavior,
        padTriggerPlace,
        disableMouseSlide
    };
    using GlobalPrefChanged = sigc::signal<void(GlobalPref)>;
    GlobalPrefChanged& signalGlobalPrefChanged() { return globalPrefChanged_; }

    const GlobalPrefs& globalPrefs() const { return globalPrefs_; }

    // False when the document is absent. When the stored pads cannot be used (`padsLost`), the stored focused
    // workspace is written back as it was until the user shows a workspace of pads this run saves.
    bool load(bool padsLost);

    // ---- each writes "globalPrefs" at once
    void setMainFrame(const Rect& frame);
    void setMainState(PadState state);
    void setMainPosition(PadPosition position);
    void setCurrFocusedWorkspace(const std::string& workspaceID);
    void setAutoSlideOut(bool value);
    void setAutoMute(bool value);
    void setEnableFullScreen(bool value);
    void setLaunchAtLogin(bool value);
    void setHideStatusIcon(bool value);
    void setFasterSlide(bool value);
    void setShortcutCombo(const std::vector<std::int64_t>& combo);
    void setCurrScreenNumber(std::int64_t number);
    void setMultiScreenBehavior(MultiScreenBehavior behavior);
    void setPadTriggerPlace(PadTriggerPlace place);
    void setDisableMouseSlide(bool value);

  private:
    void save();
    void changed(GlobalPref pref);

    StoredDocuments& documents_;
    GlobalPrefs globalPrefs_;
    // The focused workspace the stored preferences keep while this run's pads are not the stored ones.
    std::optional<std::string> storedFocus_;
    GlobalPrefChanged globalPrefChanged_;
};

} // namespace tav
