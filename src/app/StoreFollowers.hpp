#pragma once
// What follows each change the stores announce: the sidebar and the status image are drawn anew, the main
// pad and the edge trackers move with the trigger place (the trackers with the pads' side too), the
// notifications list follows the notes, a workspace's live pads follow its switches, and the notes service
// workers show by themselves learn which workspace the user had in front.
// Notes and badges redraw the badges and the status image once a turn of the main loop, however many came in
// it: a page can post hundreds in a second.
// The program makes one beside the parts it connects; the connections end with it.
#include "platform/Scheduler.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/NotificationStore.hpp"

#include <sigc++/connection.h>

#include <set>
#include <string>
#include <vector>

namespace tav {

class AppShell;
class LivePads;
class NotificationStore;
class NotificationsList;
class ShellViews;
class WorkerNotes;
class WorkspaceSettings;

class StoreFollowers {
  public:
    struct Parts {
        DataStore& store;
        GlobalPrefsStore& prefs;
        NotificationStore& notes;
        Scheduler& scheduler;
        NotificationsList& notesList;
        ShellViews& views;
        AppShell& shell;
        LivePads& live;
        WorkspaceSettings& settings;
        WorkerNotes& workerNotes;
    };
    explicit StoreFollowers(Parts parts);
    ~StoreFollowers();
    StoreFollowers(const StoreFollowers&) = delete;
    StoreFollowers& operator=(const StoreFollowers&) = delete;

  private:
    void padsChanged(DataStore::PadsChange what, const std::string& workspaceID);
    void globalPrefChanged(GlobalPrefsStore::GlobalPref pref);
    void badgeOrNotesChanged(const std::string& workspaceID);
    void notesChanged(const std::string& workspaceID, const NotificationStore::NotesChange& change);
    void refreshBadges();

    Parts parts_;
    std::vector<sigc::connection> connections_;
    // The workspaces whose badges wait for the posted refresh.
    std::set<std::string> badges_;
    TimerHandle refresh_;
};

} // namespace tav
