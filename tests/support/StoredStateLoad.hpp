#pragma once
// The four stored documents loaded in the start-up's order, for tests and benchmarks that make the stores
// themselves; true on the first launch.
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"

namespace tav::test {

inline bool loadStoredState(DataStore& store, GlobalPrefsStore& prefs, IndexPageStore& indexPage) {
    const bool padsOrWorkspacesAbsent = store.load();
    const bool prefsStored = prefs.load(store.padsLost());
    indexPage.load(store.padInfos());
    store.completeLoad();
    return padsOrWorkspacesAbsent || !prefsStored;
}

} // namespace tav::test
