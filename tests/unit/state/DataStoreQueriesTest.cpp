// Pad queries over the stored order, with a store built on in-memory defaults.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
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

struct StoreFixture : testing::Test {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    DataStore store{defaults, recipes, scheduler, fetcher};

    void addPads(std::initializer_list<PadInfo> pads) {
        for (const auto& p : pads)
            store.padInfosMutable().insert_or_assign(p.padID, p);
    }
};

using PadQueries = StoreFixture;

TEST_F(PadQueries, BeforeTheLoadEverythingIsEmpty) {
    EXPECT_FALSE(store.mainPad("w1"));
    EXPECT_EQ(store.padCount(""), 0u);
    EXPECT_EQ(store.indexPagePadID(), "");
    EXPECT_EQ(store.domainID("w1"), "");
    EXPECT_EQ(store.globalPrefs(), GlobalPrefs{});
    EXPECT_EQ(store.indexPagePrefs(), IndexPagePrefs{});
    EXPECT_EQ(defaults.totalWrites(), 0);
}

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

TEST_F(PadQueries, InPlaceAccessToAMissingWorkspaceCreatesNothing) {
    EXPECT_EQ(store.workspacePrefsMutable("w1"), nullptr);
    EXPECT_TRUE(store.workspaceInfos().workspacePrefs.empty());
}

} // namespace
