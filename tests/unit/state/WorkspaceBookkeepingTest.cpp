// Workspaces follow the pads: reconcile, rename, the index page's in-memory workspace, runtime state.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

PadInfo pad(std::string id, std::string workspace, std::string domain, bool main = true) {
    PadInfo p;
    p.padID = std::move(id);
    p.workspaceID = std::move(workspace);
    p.domainID = std::move(domain);
    p.isMainPad = main;
    return p;
}

struct Bookkeeping : testing::Test {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    DataStore store{defaults, recipes, scheduler, fetcher};

    WorkspaceInfos stored;

    void addPad(const PadInfo& p) { store.padInfosMutable().insert_or_assign(p.padID, p); }
    void addGroup(const std::string& id, bool withPrefs = true) {
        stored.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
        if (withPrefs) stored.workspacePrefs.insert_or_assign(id, WorkspacePrefs{.id = id, .badgeOnly = true});
    }
    // Workspaces come in through the load, as in the program; pads are added afterwards.
    void loadWorkspaces() {
        defaults.setData("workspaceInfos", record_json::encodeWorkspaceInfos(stored));
        store.load();
        baseline = defaults.totalWrites();
        workspaceBaseline = defaults.writeCount("workspaceInfos");
    }
    int writes() const { return defaults.totalWrites() - baseline; }
    int workspaceWrites() const { return defaults.writeCount("workspaceInfos") - workspaceBaseline; }
    int baseline = 0;
    int workspaceBaseline = 0;

    std::vector<std::string> groupIDs() const {
        std::vector<std::string> out;
        for (const auto& g : store.workspaceInfos().workspaceGroups)
            out.push_back(g.workspaceID.value_or("?"));
        return out;
    }
    WorkspaceInfos storedInfos() { return *record_json::decodeWorkspaceInfos(*defaults.data("workspaceInfos")).value; }
};

TEST_F(Bookkeeping, ReconcileDropsUnusedGroupsWithTheirPrefsAndRuntime) {
    addGroup("w1");
    addGroup("w3");
    addGroup("w2");
    loadWorkspaces();
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("b", "w2", "y.example"));
    store.setBadge("w3", 4);
    store.reconcileWorkspaces();
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_FALSE(store.workspacePrefs("w3"));
    EXPECT_FALSE(store.workspaceRuntimeInfos().count("w3"));
    EXPECT_EQ(store.maxBadge(), 0);
    EXPECT_EQ(storedInfos(), store.workspaceInfos());
}

TEST_F(Bookkeeping, NewWorkspaceTakesItsRecipesValuesAndIsAppendedLast) {
    recipes.add({.id = "chat.example", .workspaceCookie = true, .prefUserAgent = "Chrome"});
    addGroup("w1");
    stored.workspacePrefs.insert_or_assign("w2", WorkspacePrefs{.id = "stale", .mobileMode = true});
    loadWorkspaces();
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("s", "w2", "chat.example", false));
    store.reconcileWorkspaces();
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1", "w2"}));
    const auto p = *store.workspacePrefs("w2");
    EXPECT_EQ(p, (WorkspacePrefs{.id = "w2", .privateMode = true, .autoRefresh = false, .userAgent = "Chrome"}));
    EXPECT_TRUE(p.playSound);
    EXPECT_EQ(*store.workspaceGroup("w2"), WorkspaceGroup{.workspaceID = "w2"});
}

TEST_F(Bookkeeping, UsedGroupWithoutPrefsStaysWithoutAndOrphanPrefsStay) {
    addGroup("w1", false);
    stored.workspacePrefs.insert_or_assign("lonely", WorkspacePrefs{.id = "lonely"});
    loadWorkspaces();
    addPad(pad("a", "w1", "x.example"));
    store.reconcileWorkspaces();
    EXPECT_FALSE(store.workspacePrefs("w1"));
    EXPECT_TRUE(store.workspacePrefs("lonely"));
    EXPECT_EQ(workspaceWrites(), 1);
    store.reconcileWorkspaces();
    EXPECT_EQ(workspaceWrites(), 2); // also when nothing changed
}

TEST_F(Bookkeeping, IndexWorkspaceLivesInMemoryAndNeverChanges) {
    loadWorkspaces();
    const int lookupsAfterLoad = recipes.lookups;
    EXPECT_FALSE(store.workspacePrefs(kIndexPageID));
    EXPECT_FALSE(store.workspaceGroup(kIndexPageID));
    addPad(pad("i", kIndexPageID, kIndexPageID));
    store.reconcileWorkspaces();
    auto prefs = *store.workspacePrefs(kIndexPageID);
    EXPECT_EQ(prefs,
              (WorkspacePrefs{.id = kIndexPageID, .privateMode = false, .autoRefresh = false, .userAgent = "Safari"}));
    EXPECT_TRUE(groupIDs().empty());
    EXPECT_EQ(storedInfos().workspacePrefs.count(kIndexPageID), 0u);
    prefs.userAgent = "Edge";
    store.reconcileWorkspaces();
    EXPECT_EQ(store.workspacePrefs(kIndexPageID)->userAgent, "Safari");
    EXPECT_EQ(recipes.lookups, lookupsAfterLoad);
}

TEST_F(Bookkeeping, CopiesNeverReachTheStore) {
    addGroup("w1");
    loadWorkspaces();
    auto group = *store.workspaceGroup("w1");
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
    EXPECT_EQ(store.workspacePrefs("w9")->id, "w9");
    EXPECT_TRUE(store.workspacePrefs("w9")->badgeOnly);
    EXPECT_TRUE(store.workspaceRuntimeInfos().count("w1"));
    store.renameWorkspace("nothing", "else");
    EXPECT_EQ(workspaceWrites(), 2);
}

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
    EXPECT_EQ(defaults.totalWrites(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxBadge,
                         testing::Values(BadgeCase{"ThreeNoneSeven", {3, std::nullopt, 7}, 7},
                                         BadgeCase{"NoneSet", {std::nullopt}, 0},
                                         BadgeCase{"OnlyNegative", {-3, -1}, 0},
                                         BadgeCase{"DotBadge", {2, kDotBadge}, kDotBadge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bookkeeping, RemovePadsOfAWorkspaceSavesAndReconciles) {
    addGroup("w1");
    addGroup("w2");
    loadWorkspaces();
    addPad(pad("a", "w1", "x.example"));
    addPad(pad("b", "w2", "y.example"));
    addPad(pad("c", "w1", "x.example", false));
    store.setBadge("w1", 1);
    store.removePads("w1");
    EXPECT_EQ(store.padInfos().size(), 1u);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w2"}));
    EXPECT_FALSE(store.workspacePrefs("w1"));
    EXPECT_FALSE(store.workspaceRuntimeInfos().count("w1"));
}

TEST_F(Bookkeeping, RemovePadsOfTheEmptyIdOnlyEmptiesMemory) {
    addGroup("w1");
    loadWorkspaces();
    addPad(pad("a", "w1", "x.example"));
    store.removePads("");
    EXPECT_TRUE(store.padInfos().empty());
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(groupIDs(), (std::vector<std::string>{"w1"}));
}

} // namespace
