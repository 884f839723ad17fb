#include "app/StoreFollowers.hpp"

#include "app/AppShell.hpp"
#include "app/LivePads.hpp"
#include "app/ShellViews.hpp"
#include "app/WorkspaceSettings.hpp"
#include "ui/notifications/NotificationsList.hpp"
#include "web/notifications/WorkerNotes.hpp"

#include <utility>

namespace tav {

StoreFollowers::StoreFollowers(Parts parts) : parts_(parts) {
    connections_ = {
        parts.store.signalPadsChanged().connect(sigc::mem_fun(*this, &StoreFollowers::padsChanged)),
        parts.prefs.signalGlobalPrefChanged().connect(sigc::mem_fun(*this, &StoreFollowers::globalPrefChanged)),
        parts.store.signalBadgeChanged().connect(
            [this](const std::string& workspaceID) { badgeOrNotesChanged(workspaceID); }),
        parts.notes.signalNotesChanged().connect(sigc::mem_fun(*this, &StoreFollowers::notesChanged)),
        parts.store.signalWorkspacePrefsChanged().connect(
            sigc::mem_fun(parts.settings, &WorkspaceSettings::workspacePrefsChanged)),
    };
}

StoreFollowers::~StoreFollowers() {
    refresh_.cancel();
    for (auto& connection : connections_)
        connection.disconnect();
}

void StoreFollowers::padsChanged(DataStore::PadsChange what, const std::string& workspaceID) {
    using Change = DataStore::PadsChange;
    switch (what) {
    case Change::pads:
        parts_.views.refreshSidebarIcons();
        break;
    case Change::icon:
    case Change::offloaded:
        // The icon shows the workspace's picture and whether it sleeps.
        parts_.views.refreshSidebarIcon(workspaceID);
        break;
    case Change::address:
    case Change::look:
        break;
    }
}

void StoreFollowers::globalPrefChanged(GlobalPrefsStore::GlobalPref pref) {
    using Pref = GlobalPrefsStore::GlobalPref;
    switch (pref) {
    case Pref::padTriggerPlace:
        if (const auto main = parts_.live.shownMainPad()) main->layoutPad(false);
        [[fallthrough]];
    case Pref::mainPosition:
        // The status image and the sidebar show the side; a pad that moved there has laid itself out already.
        parts_.views.refreshStatusImage();
        parts_.views.refreshSidebarIcons();
        // Also while slid out: resting on the new place must slide the pads in.
        parts_.shell.rebuildTrackers();
        parts_.shell.showTrackers();
        break;
    case Pref::currFocusedWorkspace:
        parts_.workerNotes.inFront(parts_.prefs.globalPrefs().currFocusedWorkspace);
        break;
    default:
        // Read where they are used.
        break;
    }
}

void StoreFollowers::badgeOrNotesChanged(const std::string& workspaceID) {
    badges_.insert(workspaceID);
    if (!refresh_.isPending()) refresh_ = parts_.scheduler.post([this] { refreshBadges(); });
}

void StoreFollowers::refreshBadges() {
    // Only the workspace's own icon shows its notes and badge; unread notes and badges both colour the status
    // image.
    for (const auto& workspaceID : std::exchange(badges_, {}))
        parts_.views.refreshSidebarIcon(workspaceID);
    parts_.views.refreshStatusImage();
}

void StoreFollowers::notesChanged(const std::string& workspaceID, const NotificationStore::NotesChange& change) {
    // The list's rows follow the store's indexes, so it follows at once.
    parts_.notesList.notesChanged(workspaceID, change);
    badgeOrNotesChanged(workspaceID);
}

} // namespace tav
