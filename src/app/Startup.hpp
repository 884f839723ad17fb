#pragma once
// Starts the program over the stored state and ends it: loads the recipes and the stored documents, makes the
// pads, registers the hotkeys and the desktop's observers; at the end saves the pads and lets go of both.
// The pads are made on the loop's next turn: a second launch's address that came in meanwhile is stored
// before the first page, which can take seconds on a busy machine.
#include "app/AppShell.hpp"
#include "app/HotKeys.hpp"
#include "app/NotificationIntake.hpp"
#include "app/Slides.hpp"
#include "app/StartupSteps.hpp"
#include "app/Workspaces.hpp"
#include "platform/LifeToken.hpp"
#include "platform/Scheduler.hpp"

#include <cstddef>
#include <functional>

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
        // The notes on their way to the desktop, waiting for their page or for the server's pace.
        std::function<std::size_t()> notesOnTheirWay;
    };
    explicit Startup(Parts parts);
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Loads the stored state now and posts the rest.
    void start();
    void terminate();
    bool initialized() const { return initialized_; }

  private:
    void makePads(bool firstLaunch);

    Parts parts_;
    bool initialized_ = false;
    TimerHandle makingPads_;
    LifeToken alive_;
};

} // namespace tav
