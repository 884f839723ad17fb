// The store's rules as scripts of adds and removals, each checked against the lists it must leave behind
// (read back newest first from a copy), the counts and the results of the calls themselves.
#include "state/NotificationStore.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using tav::NotificationInfo;
using tav::NotificationStore;

namespace {

// One call on the store with the answer it must give. The helpers below fill only the fields their
// operation uses.
struct Step {
    enum class Op { add, remove, removeAll } op;
    std::string workspace;
    std::uint64_t id = 0;
    std::string title = {};
    bool read = false;
    // add: the expected answer; remove: the expected index (nothing = none).
    std::optional<bool> added = std::nullopt;
    std::optional<std::size_t> index = std::nullopt;
};

Step add(std::string ws, std::uint64_t id, bool expected, std::string title = "t", bool read = false) {
    return {.op = Step::Op::add, .workspace = ws, .id = id, .title = title, .read = read, .added = expected};
}
// The index counts from the newest note: with 3, 2, 1 listed, removing 1 gives 2. nullopt means
// that nothing was removed.
Step remove(std::string ws, std::uint64_t id, std::optional<std::size_t> index) {
    return {.op = Step::Op::remove, .workspace = ws, .id = id, .index = index};
}
Step removeAll(std::string ws) { return {.op = Step::Op::removeAll, .workspace = ws}; }

// The table fills this by position, so the order of the fields matters. title is looked at only
// when titleOf is set.
struct StoreCase {
    std::string name;
    std::vector<Step> steps;
    // Expected ids per workspace, newest first; a workspace missing here must read as empty.
    std::map<std::string, std::vector<std::uint64_t>> lists;
    int total;
    // Title expected for (workspace, id), to show which of two same-id notes survived.
    std::optional<std::pair<std::string, std::uint64_t>> titleOf = std::nullopt;
    std::string title = {};
};

// Takes the store by value, so emptying it leaves the caller's store untouched. No test adds id 0,
// so with the last argument true note falls back to the newest note, which is then removed to
// bring up the next one.
std::vector<std::uint64_t> idsNewestFirst(NotificationStore store, const std::string& ws) {
    std::vector<std::uint64_t> ids;
    while (auto newest = store.note(ws, 0, true)) {
        ids.push_back(newest->id);
        // An index of 0 is still a present optional, so removing the newest note lets the loop go
        // on. Only a note that was not found stops it; without the break the same note would come
        // back forever.
        if (!store.remove(ws, newest->id)) break;
    }
    return ids;
}

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

class NotificationStoreRules : public testing::TestWithParam<StoreCase> {};

TEST_P(NotificationStoreRules, LeavesTheExpectedListsAndCounts) {
    const StoreCase& c = GetParam();
    NotificationStore store;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // Adds the step's position to a failure message, since the same lines serve the whole
        // script.
        SCOPED_TRACE("step " + std::to_string(i));
        switch (s.op) {
        case Step::Op::add: {
            // The body is made from the title, so the checks at the end can tell whether title and
            // body come from the same note.
            NotificationInfo note{.workspaceID = s.workspace, .title = s.title, .body = s.title + " body", .id = s.id};
            note.read = s.read;
            // added must be set for an add step, as the add helper does; dereferencing an empty
            // optional is undefined.
            EXPECT_EQ(store.add(note), *s.added);
            break;
        }
        case Step::Op::remove:
            EXPECT_EQ(store.remove(s.workspace, s.id), s.index);
            break;
        case Step::Op::removeAll:
            store.removeAll(s.workspace);
            break;
        }
    }
    // No case adds to w9, so it stands for a workspace that has never held a note.
    for (const std::string ws : {"w1", "w2", "w9"}) {
        const auto expected = c.lists.count(ws) ? c.lists.at(ws) : std::vector<std::uint64_t>{};
        EXPECT_EQ(idsNewestFirst(store, ws), expected) << ws;
        // No case uses the id 12345, so this checks the fallback to the newest note: with 3, 2, 1
        // listed it must give 3.
        const auto latest = store.note(ws, 12345, true);
        EXPECT_EQ(latest.has_value(), !expected.empty()) << ws;
        if (latest) {
            EXPECT_EQ(latest->id, expected.front()) << ws;
        }
    }
    // Still the total after the last step, because the loop above emptied only copies.
    EXPECT_EQ(store.totalUnreadCount(), c.total);
    if (c.titleOf) {
        // false asks for exactly this id, with no fallback to the newest note.
        const auto note = store.note(c.titleOf->first, c.titleOf->second, false);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->title, c.title);
        EXPECT_EQ(note->body, c.title + " body");
    }
}

// Lists are given newest first, so adds of 1, 2, 3 are expected as 3, 2, 1. 4294967295 is the low
// half of 18446744073709551615, so a 32-bit compare would take the second add for a duplicate. In
// the last case the unread total is 2 after the three adds, stays 2 when the read note goes, falls
// to 1 when w2 is emptied and ends at 2. GoogleTest needs the case names to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationStoreRules,
    testing::Values(StoreCase{"FreshStoreIsEmpty", {}, {}, 0},
                    StoreCase{"FirstAddCreatesTheList", {add("w1", 5, true)}, {{"w1", {5}}}, 1},
                    StoreCase{"DuplicateIdKeepsTheOlderNote",
                              {add("w1", 1, true, "first"), add("w1", 1, false, "second")},
                              {{"w1", {1}}},
                              1,
                              std::pair<std::string, std::uint64_t>{"w1", 1},
                              "first"},
                    StoreCase{"DuplicateAmongSeveralIsFoundAnywhere",
                              {add("w1", 1, true), add("w1", 2, true), add("w1", 3, true), add("w1", 1, false)},
                              {{"w1", {3, 2, 1}}},
                              3},
                    StoreCase{"SameIdInTwoWorkspacesIsStoredInBoth",
                              {add("w1", 7, true), add("w2", 7, true)},
                              {{"w1", {7}}, {"w2", {7}}},
                              2},
                    StoreCase{"IdsCompareAsFullUnsigned64Bit",
                              {add("w1", 18446744073709551615ull, true), add("w1", 4294967295ull, true)},
                              {{"w1", {4294967295ull, 18446744073709551615ull}}},
                              2},
                    StoreCase{"RemovingTheOldestOfThreeGivesIndexTwo",
                              {add("w1", 1, true), add("w1", 2, true), add("w1", 3, true), remove("w1", 1, 2)},
                              {{"w1", {3, 2}}},
                              2},
                    StoreCase{"RemovingTheNewestGivesIndexZero",
                              {add("w1", 1, true), add("w1", 2, true), remove("w1", 2, 0)},
                              {{"w1", {1}}},
                              1},
                    StoreCase{"RemovingTheOnlyNoteLeavesNothingToCount",
                              {add("w1", 4, true), remove("w1", 4, 0), remove("w1", 4, std::nullopt)},
                              {},
                              0},
                    StoreCase{"AnEmptiedListAcceptsTheSameIdAgain",
                              {add("w1", 4, true), remove("w1", 4, 0), add("w1", 4, true)},
                              {{"w1", {4}}},
                              1},
                    StoreCase{"UnknownWorkspaceOrIdChangesNothing",
                              {add("w1", 1, true), remove("w9", 1, std::nullopt), remove("w1", 99, std::nullopt),
                               removeAll("w9")},
                              {{"w1", {1}}},
                              1},
                    StoreCase{"RemoveAllDropsOnlyThatWorkspace",
                              {add("w1", 1, true), add("w1", 2, true), add("w2", 1, true), removeAll("w1")},
                              {{"w2", {1}}},
                              1},
                    StoreCase{"ReadNotesAreNotCounted",
                              {add("w1", 1, true), add("w1", 2, true, "t", true), add("w2", 3, true)},
                              {{"w1", {2, 1}}, {"w2", {3}}},
                              2},
                    StoreCase{"RemovingAReadNoteLeavesTheUnreadCount",
                              {add("w1", 1, true, "t", true), add("w1", 2, true), add("w2", 3, true),
                               remove("w1", 1, 1), removeAll("w2"), add("w2", 3, true)},
                              {{"w1", {2}}, {"w2", {3}}},
                              2}),
    [](const testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

TEST(NotificationStore, UnreadCountIsPerWorkspace) {
    NotificationStore store;
    store.add({.workspaceID = "w1", .id = 1});
    store.add({.workspaceID = "w1", .id = 2});
    // Id 1 is now in both workspaces, so the counts below hold only if notes are told apart by
    // workspace as well as by id.
    store.add({.workspaceID = "w2", .id = 1});
    EXPECT_EQ(store.unreadCount("w1"), 2);
    EXPECT_EQ(store.unreadCount("w2"), 1);
    EXPECT_EQ(store.unreadCount("w9"), 0);
    EXPECT_EQ(store.note("w1", 1, false)->id, 1u);
    EXPECT_FALSE(store.note("w9", 1, false));
}

} // namespace

namespace {

TEST(NotificationStore, AWorkspaceKeepsOnlyItsNewestNotesWhenAPageKeepsPosting) {
    NotificationStore store;
    // 20 over the limit, so ids 1 to 20 must fall out and the ids from 21 up must stay.
    const std::uint64_t posted = NotificationStore::kMaxNotesPerWorkspace + 20;
    for (std::uint64_t id = 1; id <= posted; ++id)
        EXPECT_TRUE(store.add({.workspaceID = "w1", .id = id}));
    store.add({.workspaceID = "w2", .id = 1});

    const auto kept = idsNewestFirst(store, "w1");
    // ASSERT, since front and back are undefined on an empty vector.
    ASSERT_EQ(kept.size(), NotificationStore::kMaxNotesPerWorkspace);
    EXPECT_EQ(kept.front(), posted);
    // posted minus the limit is 20, the last id dropped, so the oldest note kept is 21.
    EXPECT_EQ(kept.back(), posted - NotificationStore::kMaxNotesPerWorkspace + 1);
    EXPECT_EQ(store.unreadCount("w1"), int(NotificationStore::kMaxNotesPerWorkspace));
    EXPECT_EQ(store.unreadCount("w2"), 1) << "another workspace's notes are not dropped";
    // A dropped note is gone: its id is new again and its click finds nothing.
    EXPECT_FALSE(store.note("w1", 1, false));
    EXPECT_TRUE(store.add({.workspaceID = "w1", .id = 1}));
}

TEST(NotificationStore, TheCountsFollowTheOldestNoteDroppedForANewOne) {
    NotificationStore store;
    // Added first and already read, so this is the note that the last add of the loop pushes out.
    store.add({.workspaceID = "w1", .id = 1, .read = true});
    for (std::uint64_t id = 2; id <= NotificationStore::kMaxNotesPerWorkspace + 1; ++id)
        store.add({.workspaceID = "w1", .id = id});
    store.add({.workspaceID = "w2", .id = 1});

    EXPECT_EQ(store.count("w1"), NotificationStore::kMaxNotesPerWorkspace);
    // The loop adds as many unread notes as the limit allows. Dropping the read note must take
    // nothing off the unread count, or it would end one short.
    EXPECT_EQ(store.unreadCount("w1"), int(NotificationStore::kMaxNotesPerWorkspace)) << "the dropped note was read";
    EXPECT_EQ(store.totalUnreadCount(), int(NotificationStore::kMaxNotesPerWorkspace) + 1);
    store.removeAll("w1");
    // removeAll must take off just the unread notes of w1, leaving the one in w2.
    EXPECT_EQ(store.totalUnreadCount(), 1);
}

} // namespace
