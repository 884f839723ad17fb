// The notifications list's owner against a real store holding notes: with no list window it changes nothing
// and names no pad, so callers comparing its pad with a main pad never find theirs; given a recording panel it
// follows the store's announcements of its workspace's notes and turns card events into actions on the right
// note.
#include "unit/state/FakeRecipes.hpp"

#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"
#include "ui/notifications/NotificationsListView.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"

#include <gtest/gtest.h>
#include <sigc++/connection.h>

#include <vector>

using namespace tav;

namespace {

TEST(NotificationsWindowController, WithoutAWindowItNamesNoPadAndCountsNothing) {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    // The state is loaded before the pad is added, the same order the fixture below keeps in its
    // SetUp.
    tav::loadStoredState(store, prefs, indexPage);
    PadInfo pad;
    pad.padID = "main";
    pad.workspaceID = "W";
    pad.domainID = "d.example";
    pad.isMainPad = true;
    store.addPad(pad);
    NotificationStore notes;
    // Notes are added while no list exists yet, so the store holds two before the controller is
    // built on it.
    for (std::uint64_t id : {1, 2}) {
        NotificationInfo note;
        note.workspaceID = "W";
        note.id = id;
        notes.add(note);
    }

    NotificationsWindowController list(store, notes);
    // This list isn't connected to the store's signal, so the test makes the announcements itself,
    // one of added and one of cleared.
    list.notesChanged("W", {NotificationStore::NotesChange::Kind::added});
    list.notesChanged("W", {NotificationStore::NotesChange::Kind::cleared});
    EXPECT_EQ(list.currPadID(), "");
    // The main pad of W is the one added above, with the id "main", and the empty id can't equal
    // it. A caller that compares the two ids gets a mismatch without asking first whether a window
    // exists.
    EXPECT_NE(list.currPadID(), store.mainPad("W")->padID);
    EXPECT_EQ(list.itemCount(), 0u);
    EXPECT_FALSE(list.animating());
    // Both notes, 1 and 2, are still there after the list was told of a clearing: an announcement
    // reports a change and must not cause one.
    EXPECT_EQ(notes.count("W"), 2u) << "the list leaves the stored notes alone";
}

// Stands in for the panel and writes each call down as text with its index, so a test compares
// calls, arguments and order in one vector. Tests play the user by calling the inherited
// callbacks, such as onCardClick, on this object.
class RecordingList final : public NotificationsListView {
  public:
    std::vector<std::string> calls;
    void insertTop() override { calls.push_back("insertTop"); }
    void removeAt(std::size_t index) override { calls.push_back("removeAt " + std::to_string(index)); }
    void removeAll() override { calls.push_back("removeAll"); }
};

// Joins a store, a list and a recording panel in a loop. A card event goes from the window to the
// list, which runs an action with the note; the action changes the store, the store announces it,
// and the list passes the change to the panel.
class AttachedList : public testing::Test {
  protected:
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    NotificationStore notes;
    // Members are built in the order of declaration, so store and notes must stand above the list
    // that takes them, and both notes and list above the connection that joins them.
    NotificationsWindowController list{store, notes};
    RecordingList window;
    // As the program's store followers connect it.
    sigc::connection following =
        notes.signalNotesChanged().connect(sigc::mem_fun(list, &NotificationsWindowController::notesChanged));
    std::vector<std::string> actions;

    void SetUp() override {
        tav::loadStoredState(store, prefs, indexPage);
        // Two workspaces, each with its own main pad, "main-W" and "main-V", so that a test can
        // tell a change of the shown workspace from one of the other.
        for (const char* ws : {"W", "V"}) {
            PadInfo pad;
            pad.padID = std::string("main-") + ws;
            pad.workspaceID = ws;
            pad.domainID = "d.example";
            pad.isMainPad = true;
            store.addPad(pad);
        }
        // Added in the order 1, 2, 3 and shown newest first, these notes sit at index 2, 1 and 0.
        for (std::uint64_t id : {1, 2, 3}) {
            NotificationInfo note;
            note.workspaceID = "W";
            note.id = id;
            notes.add(note);
        }
        // The single note of the other workspace; it must not show in the list, and clearing W
        // must leave it.
        NotificationInfo other;
        other.workspaceID = "V";
        other.id = 9;
        notes.add(other);
        // Attached only after the notes are in, so adding them records no insertTop and each test
        // starts with an empty call list.
        list.attachWindow(window, "main-W",
                          {[this](const NotificationInfo& note, bool forward) {
                               actions.push_back((forward ? "click " : "close ") + std::to_string(note.id));
                               // The action removes the note from the store and doesn't touch the
                               // panel. The card goes when the store's announcement comes back to
                               // the list, so each event leaves a single removeAt.
                               notes.remove(note.workspaceID, note.id);
                           },
                           [this](const std::string& ws) {
                               actions.push_back("clearAll " + ws);
                               notes.removeAll(ws);
                           }});
    }
};

TEST_F(AttachedList, ShowsTheNotesOfItsPadsWorkspaceNewestFirst) {
    EXPECT_EQ(list.currPadID(), "main-W");
    EXPECT_EQ(list.itemCount(), 3u);
    EXPECT_EQ(list.itemAt(0)->id, 3u);
    EXPECT_EQ(list.itemAt(2)->id, 1u);
    // With three notes the last index is 2; one past it gives an empty result.
    EXPECT_FALSE(list.itemAt(3));
}

// Each change of its workspace's notes reaches the panel once, wherever it came from; another workspace's
// changes pass it by.
TEST_F(AttachedList, ThePanelFollowsTheStoredNotesOfItsWorkspaceOnly) {
    notes.add(NotificationInfo{.workspaceID = "W", .id = 4});
    notes.add(NotificationInfo{.workspaceID = "V", .id = 8});
    // Note 4 went in on top, so the order is 4, 3, 2, 1 and note 2 leaves from index 2. Before
    // that insertion it stood at index 1.
    notes.remove("W", 2);
    notes.remove("V", 9);
    // V still holds note 8 here, so this is a real clearing that the panel must not hear of.
    notes.removeAll("V");
    notes.removeAll("W");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"insertTop", "removeAt 2", "removeAll"}));
}

TEST_F(AttachedList, CardEventsActOnTheirNoteThenDropTheCard) {
    window.onCardClick(1);
    // The click on index 1 took note 2 away and left 3 and 1, so index 0 is note 3. Indexes refer
    // to the list as it stands when the event comes.
    window.onCardClose(0);
    EXPECT_EQ(actions, (std::vector<std::string>{"click 2", "close 3"}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"removeAt 1", "removeAt 0"}));
    EXPECT_EQ(list.itemCount(), 1u);
}

TEST_F(AttachedList, ACardWhoseNoteIsGoneDoesNothing) {
    // The cards have indexes 0 to 2, so 3 names no note, as when a click comes after its card has
    // gone. No action may run, since there is no note to hand it.
    window.onCardClick(3);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(AttachedList, ClearEmptiesOnlyItsWorkspace) {
    // The list passes its workspace to the clearing action, which empties the store; the store's
    // announcement then becomes a single removeAll instead of one removeAt for each card.
    window.onClearBtnClick();
    EXPECT_EQ(actions, (std::vector<std::string>{"clearAll W"}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"removeAll"}));
    EXPECT_EQ(list.itemCount(), 0u);
    EXPECT_EQ(notes.count("V"), 1u);
}

} // namespace
