// Pad queries over the stored order, with a store built on in-memory defaults.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

using test::pad;

struct StoreFixture : testing::Test, test::StoreTestBed {

    // Seeding leaves the write count at zero, so the tests can demand exact totals.
    void addPads(std::initializer_list<PadInfo> pads) { seedPads(pads); }
};

using PadQueries = StoreFixture;

// No load is run here. Missing things answer with an empty result, 0 or an empty string.
TEST_F(PadQueries, BeforeTheLoadEverythingIsEmpty) {
    EXPECT_FALSE(store.mainPad("w1"));
    EXPECT_EQ(store.padCount(""), 0u);
    EXPECT_EQ(store.indexPagePadID(), "");
    EXPECT_EQ(store.domainID("w1"), "");
    EXPECT_EQ(prefs.globalPrefs(), GlobalPrefs{});
    EXPECT_EQ(indexPage.indexPagePrefs(), IndexPagePrefs{});
    EXPECT_EQ(defaults.totalWrites(), 0);
}

// mainPad skips "s1" because it is not a main pad and returns "m1", whereas domainID takes the
// workspace's first pad of either kind. An empty workspace ID makes padCount count all five pads.
TEST_F(PadQueries, AnswerInStoredOrder) {
    addPads({pad("s1", "w1", "sub.example", false), pad("m1", "w1", "a.example"), pad("m2", "w1", "b.example"),
             pad("x", "w2", "c.example"), pad("i", kIndexPageID, kIndexPageID)});
    EXPECT_EQ(store.mainPad("w1")->padID, "m1");
    EXPECT_EQ(store.domainID("w1"), "sub.example");
    EXPECT_EQ(store.padCount("w1"), 3u);
    EXPECT_EQ(store.padCount(""), 5u);
    EXPECT_EQ(store.padCount("nope"), 0u);
    EXPECT_EQ(store.indexPagePadID(), "i");
    EXPECT_EQ(defaults.totalWrites(), 0);
}

// The setter only replaces an existing entry; for an unknown workspace it returns false, adds
// nothing and saves nothing.
TEST_F(PadQueries, SettingPrefsOfAMissingWorkspaceCreatesNothing) {
    EXPECT_FALSE(store.setWorkspacePrefs(WorkspacePrefs{.id = "w1"}));
    EXPECT_TRUE(store.workspaceInfos().workspacePrefs.empty());
    EXPECT_EQ(defaults.totalWrites(), 0);
}

} // namespace
