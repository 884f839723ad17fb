// Workspaces follow the pads: reconcile, rename, the index page's in-memory workspace, runtime state.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tav;

namespace {

using test::pad;

// Tests describe the stored documents with `addGroup` and `addPad`, then call `loadWorkspaces`
// once to encode them and load the store from them. What is added to `stored` or `pads` after that
// no longer reaches the store, so later changes go through `store` itself.
struct Bookkeeping : testing::Test, test::StoreTestBed {

    WorkspaceInfos stored;
    PadInfoMap pads;

    // Pads come in with the load, as in the program.
    void addPad(const PadInfo& p) { pads.insert_or_assign(p.padID, p); }
    // `badgeOnly` is set as a mark by which a test can tell that these very settings were carried
    // along. Without `withPrefs` the group is listed but has no settings entry.
    void addGroup(const std::string& id, bool withPrefs = true) {
        stored.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
        if (withPrefs) stored.workspacePrefs.insert_or_assign(id, WorkspacePrefs{.id = id, .badgeOnly = true});
    }
    // Workspaces and pads come in through the load, as in the program, which stores each listed workspace with
    // a pad (one without is kept out of the sidebar as lost).
    void loadWorkspaces() {
        for (const auto& group : stored.workspaceGroups) {
            // Reading the ID without a check relies on `addGroup` having set one on each group.
            const std::string id = *group.workspaceID;
            // A group that no added pad belongs to gets one of its own: "w3" gets "pad-w3" on
            // "w3.example". Tests that need the group gone must remove that pad by this name.
            if (std::none_of(pads.begin(), pads.end(), [&](const auto& p) { return p.second.workspaceID == id; }))
                addPad(pad("pad-" + id, id, id + ".example"));
        }
        defaults.setData("workspaceInfos", record_json::encodeWorkspaceInfos(stored));
        defaults.setData("padInfos", record_json::encodePadInfos(pads));
        tav::loadStoredState(store, prefs, indexPage);
        // Forgets the writes made by the set-up and the load, so the counts below cover only what
        // the test does afterwards.
        defaults.forgetWrites();
    }
    int writes() const { return defaults.totalWrites(); }
    int workspaceWrites() const { return defaults.writeCount("workspaceInfos"); }

    // Gives the sidebar's order as the store holds it in memory; a group without an ID would show
    // as "?" and fail the comparison.
    std::vector<std::string> groupIDs() const {
        std::vector<std::string> out;
        for (const auto& g : store.workspaceInfos().workspaceGroups)
            out.push_back(g.workspaceID.value_or("?"));
        return out;
    }
    // Decodes what was last written, so comparing it with the store's own copy shows whether a
    // change was saved. It needs a workspaces document that exists and can be read.
    WorkspaceInfos storedInfos() { return *record_json::decodeWorkspaceInfos(*defaults.data("workspaceInfos")).value; }
};

TEST_F(Bookkeeping, ReconcileDropsUnusedGroupsWithTheirPrefsAndRuntime) {
    addGroup("w1");
    addGroup("w3");
    addGroup("w2");
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("b", "w2", "y.example"));
    loadWorkspaces();
    store.setBadge("w3", 4);
    // "pad-w3" is the pad the load set-up added for "w3". Without it no pad names the workspace,
    // so its group, settings and runtime state all go.
    store.removePad("pad-w3");
    store.addPad(pad("a2", "w1", "x.example", false));
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_FALSE(store.workspacePrefs("w3"));
    EXPECT_FALSE(store.workspaceRuntimeInfos().count("w3"));
    // The badge of 4 was held in the runtime state of "w3", so the largest badge falls back to 0
    // with it.
    EXPECT_EQ(store.maxBadge(), 0);
    EXPECT_EQ(storedInfos(), store.workspaceInfos());
}

TEST_F(Bookkeeping, NewWorkspaceTakesItsRecipesValuesAndIsAppendedLast) {
    // The recipe's ID equals the domain of the pad added below, which is how "w2" comes by the
    // user agent "Chrome".
    recipes.add({.id = "chat.example", .workspaceCookie = true, .prefUserAgent = "Chrome"});
    addGroup("w1");
    addPad(pad("a", "w1", "x.example"));
    loadWorkspaces();
    store.addPad(pad("s", "w2", "chat.example", false));
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    const auto p = *store.workspacePrefs("w2");
    EXPECT_EQ(p, (WorkspacePrefs{.id = "w2", .privateMode = true, .autoRefresh = false, .userAgent = "Chrome"}));
    // The recipe says nothing about sound, so the default stays on.
    EXPECT_TRUE(p.playSound);
    EXPECT_EQ(*store.workspaceGroup("w2"), WorkspaceGroup{.workspaceID = "w2"});
}

// Settings stored without a group are those of a workspace whose pads were lost: they come back with its pads.
TEST_F(Bookkeeping, SettingsKeptWithoutPadsComeBackWithThePadsAtTheEnd) {
    addGroup("w1");
    // The entry's key and its `id` differ on purpose. The key "w2" decides which workspace the
    // settings belong to, and the `id` is set to match it when they come back.
    stored.workspacePrefs.insert_or_assign("w2", WorkspacePrefs{.id = "old", .mobileMode = true, .privateMode = true});
    loadWorkspaces();
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1"}));
    // The pad brings "w2" back with its old `mobileMode` and `privateMode` in place of fresh
    // values, and at the end of the list because its former place was not stored.
    store.addPad(pad("b", "w2", "y.example"));
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(store.workspacePrefs("w2"), (WorkspacePrefs{.id = "w2", .mobileMode = true, .privateMode = true}));
    EXPECT_EQ(storedInfos(), store.workspaceInfos()) << "stored once, with their group";
}

TEST_F(Bookkeeping, SettingsKeptWithoutPadsComeBackWhenThePadsAreStoredAgain) {
    addGroup("w1");
    stored.workspacePrefs.insert_or_assign("w2", WorkspacePrefs{.id = "w2", .mobileMode = true, .privateMode = true});
    addPad(pad("b", "w2", "y.example"));
    loadWorkspaces();
    // The added pad belongs to "w1". What brings "w2" back is its own pad "b", already stored: a
    // save reconciles against all pads and not just the new one.
    store.addPad(pad("c", "w1", "x.example", false));
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(store.workspacePrefs("w2"), (WorkspacePrefs{.id = "w2", .mobileMode = true, .privateMode = true}));
}

TEST_F(Bookkeeping, UsedGroupWithoutPrefsStaysWithoutAndOrphanPrefsStay) {
    addGroup("w1", false);
    stored.workspacePrefs.insert_or_assign("lonely", WorkspacePrefs{.id = "lonely"});
    addPad(pad("a", "w1", "x.example"));
    loadWorkspaces();
    store.addPad(pad("a2", "w1", "x.example", false));
    // Reconciling gives settings to workspaces it adds, but does not fill them in for a group that
    // is already listed.
    EXPECT_FALSE(store.workspacePrefs("w1"));
    // Settings without a group or a pad are kept, because they may belong to a workspace whose
    // pads were lost.
    EXPECT_TRUE(store.workspacePrefs("lonely"));
    EXPECT_EQ(workspaceWrites(), 1);
    store.removePad("a2");
    EXPECT_EQ(workspaceWrites(), 2); // also when nothing changed
}

TEST_F(Bookkeeping, IndexWorkspaceLivesInMemoryAndNeverChanges) {
    addPad(pad("i", kIndexPageID, kIndexPageID));
    loadWorkspaces();
    const int lookupsAfterLoad = recipes.lookups;
    // Loading alone does not create the index page's workspace, even with its pad stored; the save
    // that follows `addPad` does.
    EXPECT_FALSE(store.workspacePrefs(kIndexPageID));
    EXPECT_FALSE(store.workspaceGroup(kIndexPageID));
    store.addPad(pad("i2", kIndexPageID, kIndexPageID, false));
    auto prefs = *store.workspacePrefs(kIndexPageID);
    EXPECT_EQ(prefs,
              (WorkspacePrefs{.id = kIndexPageID, .privateMode = false, .autoRefresh = false, .userAgent = "Safari"}));
    EXPECT_TRUE(groupIDs().empty());
    // The index workspace is left out of both the sidebar and the stored document, so it has to be
    // made anew in each run.
    EXPECT_EQ(storedInfos().workspacePrefs.count(kIndexPageID), 0u);
    // This changes only the copy. The removal below then reconciles once more, and the value must
    // still be "Safari".
    prefs.userAgent = "Edge";
    store.removePad("i2");
    EXPECT_EQ(store.workspacePrefs(kIndexPageID)->userAgent, "Safari");
    // The index workspace's values are fixed, so creating it asks for no recipe.
    EXPECT_EQ(recipes.lookups, lookupsAfterLoad);
}

TEST_F(Bookkeeping, CopiesNeverReachTheStore) {
    addGroup("w1");
    loadWorkspaces();
    auto group = *store.workspaceGroup("w1");
    // The lookups return values, not references. To change the stored settings a caller must hand
    // them back through `setWorkspacePrefs`.
    group.workspaceID = "changed";
    auto prefs = *store.workspacePrefs("w1");
    prefs.badgeOnly = false;
    EXPECT_EQ(store.workspaceGroup("w1")->workspaceID, "w1");
    EXPECT_TRUE(store.workspacePrefs("w1")->badgeOnly);
}

TEST_F(Bookkeeping, RenameKeepsPlaceAndPreferences) {
    addGroup("w0");
    addGroup("w1");
    addGroup("w2");
    loadWorkspaces();
    store.setBadge("w1", 2);
    store.renameWorkspace("w1", "w9");
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w0", "w9", "w2"}));
    EXPECT_FALSE(store.workspacePrefs("w1"));
    // The settings move to the new key and their `id` follows, so key and `id` stay equal.
    EXPECT_EQ(store.workspacePrefs("w9")->id, "w9");
    EXPECT_TRUE(store.workspacePrefs("w9")->badgeOnly);
    // Runtime state is not moved: the badge set above stays under the old ID.
    EXPECT_TRUE(store.workspaceRuntimeInfos().count("w1"));
    store.renameWorkspace("nothing", "else");
    // Renaming an unknown workspace changes nothing but still writes, hence two writes for one
    // real rename.
    EXPECT_EQ(workspaceWrites(), 2);
}

// A badge of `nullopt` stands for a workspace that has runtime state but no badge set.
struct BadgeCase {
    const char* name;
    std::vector<std::optional<std::int64_t>> badges;
    std::int64_t expected;
};

class MaxBadge : public Bookkeeping, public testing::WithParamInterface<BadgeCase> {};

TEST_P(MaxBadge, IsTheLargestSetBadgeNeverBelowZero) {
    int i = 0;
    for (const auto& b : GetParam().badges) {
        const std::string id = "w" + std::to_string(i++);
        if (b)
            store.setBadge(id, *b);
        else
            store.setInFullscreen(id, true);
    }
    EXPECT_EQ(store.maxBadge(), GetParam().expected);
    // Badges and the fullscreen flag live in memory only, so setting them writes nothing.
    EXPECT_EQ(defaults.totalWrites(), 0);
}

// In "OnlyNegative" the larger of -3 and -1 is -1, yet the result is 0, as the maximum starts from
// zero. In "DotBadge" the dot wins over a count of 2.
INSTANTIATE_TEST_SUITE_P(Cases, MaxBadge,
                         testing::Values(BadgeCase{"ThreeNoneSeven", {3, std::nullopt, 7}, 7},
                                         BadgeCase{"NoneSet", {std::nullopt}, 0},
                                         BadgeCase{"OnlyNegative", {-3, -1}, 0},
                                         BadgeCase{"DotBadge", {2, kDotBadge}, kDotBadge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bookkeeping, RemovePadsOfAWorkspaceSavesAndReconciles) {
    addGroup("w1");
    addGroup("w2");
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("b", "w2", "y.example"));
    addPad(pad("c", "w1", "x.example", false));
    loadWorkspaces();
    store.setBadge("w1", 1);
    store.removePads("w1");
    EXPECT_EQ(store.padInfos().size(), 1u);
    // Two pads, "a" and "c", go in a single write, so the stored document never shows the
    // workspace half removed.
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w2"}));
    EXPECT_FALSE(store.workspacePrefs("w1"));
    EXPECT_FALSE(store.workspaceRuntimeInfos().count("w1"));
}

TEST_F(Bookkeeping, RemovePadsOfTheEmptyIdOnlyEmptiesMemory) {
    addGroup("w1");
    addPad(pad("a", "w1", "x.example"));
    loadWorkspaces();
    // The empty ID matches every pad, but nothing is saved or reconciled. The group therefore
    // stays, and the stored pads are still there for the next load.
    store.removePads("");
    EXPECT_TRUE(store.padInfos().empty());
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1"}));
}

TEST_F(Bookkeeping, AddingAPadSavesItAndGivesANewWorkspaceItsGroup) {
    addGroup("w1");
    addPad(pad("a", "w1", "x.example"));
    loadWorkspaces();
    store.addPad(pad("b", "w2", "y.example"));
    // Reads the stored document and not the store, to show that the pad was written by the call
    // itself, with no separate save.
    EXPECT_EQ(record_json::decodePadInfos(*defaults.data("padInfos")).value->count("b"), 1u);
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(storedInfos(), store.workspaceInfos());
}

TEST_F(Bookkeeping, RemovingTheLastPadOfAWorkspaceRemovesItsEntryAndSaves) {
    addGroup("w1");
    addGroup("w2");
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("s", "w1", "x.example", false));
    addPad(pad("b", "w2", "y.example"));
    loadWorkspaces();
    EXPECT_TRUE(store.removePad("s"));
    // "w1" still has pad "a", so removing "s" leaves its group in place; only the removal of the
    // last pad drops it.
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_TRUE(store.removePad("a"));
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w2"}));
    EXPECT_FALSE(store.workspacePrefs("w1"));
    EXPECT_EQ(storedInfos(), store.workspaceInfos());
    EXPECT_EQ(record_json::decodePadInfos(*defaults.data("padInfos")).value->size(), 1u);
    const int before = writes();
    // Removing a pad that is already gone returns false and writes neither document.
    EXPECT_FALSE(store.removePad("a"));
    EXPECT_EQ(writes(), before);
}

TEST_F(Bookkeeping, WorkspacePrefsAreReplacedOnlyWhereAnEntryExists) {
    addGroup("w1");
    addGroup("w2", false);
    loadWorkspaces();
    auto prefs = *store.workspacePrefs("w1");
    prefs.badgeOnly = false;
    prefs.autoRefresh = true;
    EXPECT_TRUE(store.setWorkspacePrefs(prefs));
    EXPECT_EQ(*store.workspacePrefs("w1"), prefs);
    EXPECT_EQ(storedInfos().workspacePrefs.at("w1"), prefs);
    // "w2" is listed as a group but has no settings entry, so the call is refused and creates
    // none. The single write counted below is the one for "w1".
    EXPECT_FALSE(store.setWorkspacePrefs(WorkspacePrefs{.id = "w2"}));
    EXPECT_FALSE(store.workspacePrefs("w2"));
    EXPECT_EQ(workspaceWrites(), 1);
}

// `to` is the index the group has after the move: "A" moved to 2 in A, B, C gives B, C, A.
struct MoveCase {
    const char* name;
    std::string workspace;
    std::size_t to;
    bool moved;
    std::vector<std::string> after;
};

class MoveGroup : public Bookkeeping, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveGroup, MovesByWorkspaceIDAndSavesWhenMoved) {
    const auto& c = GetParam();
    for (const char* id : {"A", "B", "C"})
        addGroup(id);
    loadWorkspaces();
    EXPECT_EQ(store.moveWorkspaceGroup(c.workspace, c.to), c.moved);
    EXPECT_EQ(groupIDs(), c.after);
    // A move to the group's present place counts as moved and is written; an unknown ID or an
    // index out of range returns false and writes nothing.
    EXPECT_EQ(workspaceWrites(), c.moved ? 1 : 0);
    EXPECT_EQ(storedInfos(), store.workspaceInfos());
}

// With three groups the last valid index is 2, so 3 is the first one refused; it is not taken to
// mean the end of the list.
INSTANTIATE_TEST_SUITE_P(Cases, MoveGroup,
                         testing::Values(MoveCase{"topToBottom", "A", 2, true, {"B", "C", "A"}},
                                         MoveCase{"bottomToTop", "C", 0, true, {"C", "A", "B"}},
                                         MoveCase{"inPlaceStillSaves", "B", 1, true, {"A", "B", "C"}},
                                         MoveCase{"unknownID", "Z", 0, false, {"A", "B", "C"}},
                                         MoveCase{"indexOutOfRange", "A", 3, false, {"A", "B", "C"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
