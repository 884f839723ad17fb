#pragma once
// The four stored documents loaded in the start-up's order: the pads and workspaces, then the preferences, which
// keep the stored focus while pads are lost, then the index page's settings, which seed their favourites from the
// pads, then what needs all of them. True on the first launch.
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"

namespace tav {

inline bool loadStoredState(DataStore& store, GlobalPrefsStore& prefs, IndexPageStore& indexPage) {
    const bool padsOrWorkspacesAbsent = store.load();
    const bool prefsStored = prefs.load(store.padsLost());
    indexPage.load(store.padInfos());
    store.completeLoad();
    return padsOrWorkspacesAbsent || !prefsStored;
}

} // namespace tav
