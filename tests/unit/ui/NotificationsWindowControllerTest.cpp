// The notifications list's owner against a real store holding notes: with no list window it changes nothing
// and names no pad, so callers comparing its pad with a main pad never find theirs.
#include "unit/state/FakeRecipes.hpp"

#include "state/DataStore.hpp"
#include "state/NotificationStore.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/NotificationsWindowController.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

TEST(NotificationsWindowController, WithoutAWindowItNamesNoPadAndCountsNothing) {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    DataStore store{defaults, recipes, scheduler, fetcher};
    store.load();
    PadInfo pad;
    pad.padID = "main";
    pad.workspaceID = "W";
    pad.domainID = "d.example";
    pad.isMainPad = true;
    store.addPad(pad);
    NotificationStore notes;
    for (std::uint64_t id : {1, 2}) {
        NotificationInfo note;
        note.workspaceID = "W";
        note.id = id;
        notes.add(note);
    }

    NotificationsWindowController list(store, notes);
    list.reload();
    list.removeItem(0);
    list.clear();
    EXPECT_EQ(list.currPadID(), "");
    EXPECT_NE(list.currPadID(), store.mainPad("W")->padID);
    EXPECT_EQ(list.itemCount(), 0u);
    EXPECT_FALSE(list.animating());
    EXPECT_EQ(notes.count("W"), 2u) << "the list leaves the stored notes alone";
}

} // namespace
