#pragma once
// Starts the program over the stored state and ends it: loads the recipes and the stored documents, makes the
// pads, registers the hotkeys and the desktop's observers; at the end saves the pads and lets go of both.
#include "app/AppShell.hpp"
#include "app/HotKeys.hpp"
#include "app/NotificationIntake.hpp"
#include "app/Slides.hpp"
#include "app/StartupSteps.hpp"
#include "app/Workspaces.hpp"
#include "platform/Scheduler.hpp"

#include <memory>

namespace tav {

class DataStore;
class GlobalPrefsStore;
class IndexPageStore;
class StoredDocuments;

class Startup final {
  public:
    struct Parts {
        DataStore& store;
        GlobalPrefsStore& prefs;
        IndexPageStore& indexPage;
        StoredDocuments& documents;
        Scheduler& scheduler;
        StartupSteps& steps;
        AppShell& shell;
        MainScreens& screens;
        Slides& slides;
        Workspaces& workspaces;
        HotKeys& hotKeys;
        NotificationIntake& intake;
    };
    explicit Startup(Parts parts);
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    void start();
    void terminate();
    bool initialized() const { return initialized_; }

  private:
    Parts parts_;
    bool initialized_ = false;
    // The update check posted at the end of start() holds this weakly.
    std::shared_ptr<Startup*> self_;
};

} // namespace tav
