// Loading: a table of stored documents (in-memory defaults) and the store state each leaves behind, with
// a fake recipe set in insertion order.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace tav;
using nlohmann::json;

namespace {

using test::pad;

// Encodes the pads as the stored JSON document. The map keeps the order in which pads are listed,
// and the tests rely on that order; a repeated padID would replace the earlier pad.
std::string pads(std::initializer_list<PadInfo> list) {
    PadInfoMap map;
    for (const auto& p : list)
        map.insert_or_assign(p.padID, p);
    return record_json::encodePadInfos(map);
}

// Well-formed but empty: it makes the workspaces document count as present without bringing any
// group or preference.
const std::string kNoWorkspaces = R"({"workspaceGroups":[],"workspacePrefs":{}})";
// Serves as the expected bytes after a load has put defaults back, and as the base from which a
// test erases single keys.
const std::string kDefaultGlobal = record_json::encodeGlobalPrefs(GlobalPrefs{});

// The test bed builds its stores before a test puts any bytes in place, so these tests work only
// because loadStoredState reads the defaults when it is called, not when the stores are
// constructed.
struct Load : testing::Test, test::StoreTestBed {

    // Ten recipes are added with the flag set, but seeding is expected to yield nine favourites,
    // top0 to top8: the index page's own recipe must be left out.
    void SetUp() override {
        for (int i = 0; i < 9; ++i) {
            const std::string id = "top" + std::to_string(i) + ".example";
            recipes.add({.id = id, .title = "Top " + std::to_string(i), .rURL = "https://" + id}, true);
        }
        recipes.add({.id = kIndexPageID, .title = "Index"}, true);
    }
    // Goes through the counted setData, so each call adds one write for its key.
    void stored(const char* key, const std::string& bytes) { defaults.setData(key, bytes); }
    // Subtracts the single write made by stored(). It holds only for a key stored exactly once; a
    // key never stored and never saved would give -1.
    int writesAfterLoad(const char* key) { return defaults.writeCount(key) - 1; }
};

// The four flags say which documents exist before the load; firstLaunch is the result the load
// must return.
struct FirstLaunchCase {
    // Becomes part of the generated test name, so it must be unique in the suite and use only
    // characters GoogleTest accepts there.
    const char* name;
    bool pads, workspaces, global, index;
    bool firstLaunch;
};

class FirstLaunch : public testing::TestWithParam<FirstLaunchCase> {};

TEST_P(FirstLaunch, DependsOnTheThreeMainDocuments) {
    MemoryUserDefaults defaults;
    test::FakeRecipes recipes;
    test::FakeScheduler scheduler;
    test::CountingFetcher fetcher;
    const auto& c = GetParam();
    if (c.pads) defaults.setData("padInfos", "[]");
    if (c.workspaces) defaults.setData("workspaceInfos", kNoWorkspaces);
    // Unparsable on purpose: the cases with all three main documents still expect false, so
    // presence decides and not readability.
    if (c.global) defaults.setData("globalPrefs", "not json");
    if (c.index) defaults.setData("indexPagePrefs", "{}");
    // The bytes must be in place before the load below. The documents object comes first because
    // the three stores are built on it.
    StoredDocuments documents(defaults, scheduler);
    GlobalPrefsStore prefs(documents);
    IndexPageStore indexPage(documents, recipes);
    DataStore store(documents, recipes, scheduler, fetcher);
    EXPECT_EQ(tav::loadStoredState(store, prefs, indexPage), c.firstLaunch);
    // Holds for each case: the load makes one waiting fetch whether or not it is a first launch.
    EXPECT_EQ(fetcher.calls, 1);
    EXPECT_TRUE(fetcher.waited);
}

// Each main document is missing alone in one case and turns the result to true. The index document
// is present in some true cases and absent from one false case, so it has no say.
INSTANTIATE_TEST_SUITE_P(Cases, FirstLaunch,
                         testing::Values(FirstLaunchCase{"Nothing", false, false, false, false, true},
                                         FirstLaunchCase{"OnlyIndex", false, false, false, true, true},
                                         FirstLaunchCase{"NoPads", false, true, true, true, true},
                                         FirstLaunchCase{"NoWorkspaces", true, false, true, true, true},
                                         FirstLaunchCase{"NoGlobal", true, true, false, true, true},
                                         FirstLaunchCase{"ThreeWithoutIndex", true, true, true, false, false},
                                         FirstLaunchCase{"All", true, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Load, NothingStoredKeepsInitialValuesAndSeedsFromMostUsedOnly) {
    EXPECT_TRUE(tav::loadStoredState(store, prefs, indexPage));
    EXPECT_EQ(prefs.globalPrefs(), GlobalPrefs{});
    EXPECT_TRUE(store.padInfos().empty());
    const auto& favs = indexPage.indexPagePrefs().favRecipes;
    ASSERT_EQ(favs.size(), 9u);
    // Seeding follows the recipes' insertion order. The icon is empty because the recipe has none,
    // and the address comes from rURL.
    EXPECT_EQ(favs[0], (UserRecipeInfo{"top0.example", "Top 0", "", "https://top0.example"}));
    // Seeded favourites live in memory only; the load itself saves nothing.
    EXPECT_EQ(defaults.totalWrites(), 0);
}

TEST_F(Load, UnparsableGlobalPrefsCountsAsPresentKeepsDefaultsAndACopy) {
    stored("padInfos", "[]");
    stored("workspaceInfos", kNoWorkspaces);
    stored("globalPrefs", "{broken");
    EXPECT_FALSE(tav::loadStoredState(store, prefs, indexPage));
    EXPECT_EQ(prefs.globalPrefs(), GlobalPrefs{});
    EXPECT_EQ(defaults.data("globalPrefs"), kDefaultGlobal) << "sound in its place";
    // The ".unreadable" key holds a JSON array of key names, and each named key holds the raw
    // bytes of one rejected document.
    auto index = json::parse(*defaults.data("globalPrefs.unreadable"));
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(defaults.data(index[0].get<std::string>()), "{broken");
}

// Each turn builds its own stores, hiding the fixture's, over the same defaults, so only stored
// bytes pass from one launch to the next.
TEST_F(Load, UnreadableCopiesAreCappedAndNotRepeated) {
    for (int launch = 0; launch < 6; ++launch) {
        MemoryUserDefaults& d = defaults;
        // Must be set anew each turn, because a load replaces the unreadable bytes with sound
        // defaults. Launches 0 and 1 store "same", launches 2 to 5 store "broken 2" to "broken 5".
        d.setData("globalPrefs", launch < 2 ? std::string("same") : "broken " + std::to_string(launch));
        StoredDocuments documents(d, scheduler);
        GlobalPrefsStore prefs(documents);
        IndexPageStore indexPage(documents, recipes);
        DataStore again(documents, recipes, scheduler, fetcher);
        tav::loadStoredState(again, prefs, indexPage);
    }
    auto index = json::parse(*defaults.data("globalPrefs.unreadable"));
    EXPECT_EQ(index.size(), StoredDocuments::kMaxUnreadableCopies);
    // The index runs from oldest to newest, and the oldest go first when the cap is passed: "same"
    // and "broken 2" are gone, 3 to 5 remain.
    EXPECT_EQ(defaults.data(index[0].get<std::string>()), "broken 3");
    EXPECT_EQ(defaults.data(index[1].get<std::string>()), "broken 4");
    EXPECT_EQ(defaults.data(index[2].get<std::string>()), "broken 5");
    // "same" twice gives one copy: 1 + 4 copies written, 2 removed.
    EXPECT_EQ(defaults.writeCount("globalPrefs.unreadable"), 5);
}

// In w1, "a" is dropped for its empty domain, "b" is kept as the first main pad with one, and "c"
// is dropped as a second main pad. "s" stays because it is not a main pad, and "d" is the only one
// in w2.
TEST_F(Load, EachWorkspaceKeepsItsFirstMainPadWithADomain) {
    stored("padInfos", pads({pad("a", "w1", ""), pad("b", "w1", "x.example"), pad("c", "w1", "y.example"),
                             pad("s", "w1", "z.example", false), pad("d", "w2", "x.example")}));
    tav::loadStoredState(store, prefs, indexPage);
    std::vector<std::string> ids;
    for (const auto& [id, p] : store.padInfos())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "s", "d"}));
    EXPECT_EQ(defaults.writeCount("padInfos"), 1); // only the fixture's own write
}

// The first group lists two workspaces and has no workspaceID, so it becomes w1 and w2 in its old
// position. The groups with neither an ID nor listed workspaces disappear, while w3 and w4 already
// have the newer form and stay.
TEST_F(Load, OlderGroupsAreSplitInPlaceAndSaved) {
    stored(
        "workspaceInfos",
        R"({"workspaceGroups":[{"domainID":"s","workspaces":["w1","w2"]},{"workspaceID":"w3","workspaces":[]},)"
        R"({"workspaces":[]},{"domainID":"t","workspaces":[]},{"domainID":"keep","workspaceID":"w4","workspaces":[]}],)"
        R"("workspacePrefs":{}})");
    stored("padInfos", pads({pad("a", "w1", "x.example"), pad("b", "w2", "x.example"), pad("c", "w3", "x.example"),
                             pad("d", "w4", "x.example")}));
    tav::loadStoredState(store, prefs, indexPage);
    std::vector<std::string> ids;
    // A group left without an ID would show up as "?" and fail the comparison instead of going
    // unnoticed.
    for (const auto& g : store.workspaceInfos().workspaceGroups)
        ids.push_back(g.workspaceID.value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"w1", "w2", "w3", "w4"}));
    // Groups made by a split do not inherit the old group's domainID; a group that already had its
    // own workspaceID keeps it, as "keep" shows.
    EXPECT_FALSE(store.workspaceInfos().workspaceGroups[0].domainID);
    EXPECT_EQ(store.workspaceInfos().workspaceGroups[3].domainID, "keep");
    EXPECT_EQ(writesAfterLoad("workspaceInfos"), 1);
}

// Unlike a split, dropping a group without an ID changes memory only. The stored document still
// contains it, and the next load drops it again.
TEST_F(Load, DroppingOnlyIdlessGroupsDoesNotSave) {
    stored("padInfos", pads({pad("p3", "w3", "x.example")}));
    stored("workspaceInfos",
           R"({"workspaceGroups":[{"workspaces":[]},{"workspaceID":"w3","workspaces":[]}],"workspacePrefs":{}})");
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_EQ(store.workspaceInfos().workspaceGroups.size(), 1u);
    EXPECT_EQ(writesAfterLoad("workspaceInfos"), 0);
}

TEST_F(Load, MissingOptionalPreferencesAreRepairedButFullScreenFalseStays) {
    json g = json::parse(kDefaultGlobal);
    for (auto k : {"showIconAtDock", "disableMouseSlide", "disableBothEdgeSlide", "fasterSlide", "currScreenNumber",
                   "multiScreenBehavior", "padTriggerPlace"})
        g.erase(k);
    // A stored false is a user's value, not a missing one, so the repair must leave it alone.
    g["enableFullScreen"] = false;
    stored("globalPrefs", g.dump());
    tav::loadStoredState(store, prefs, indexPage);
    const auto& p = prefs.globalPrefs();
    EXPECT_FALSE(p.enableFullScreen);
    EXPECT_FALSE(p.showIconAtDock);
    EXPECT_EQ(p.disableMouseSlide, false);
    EXPECT_EQ(p.fasterSlide, false);
    EXPECT_EQ(p.currScreenNumber, 0);
    EXPECT_EQ(p.multiScreenBehavior, MultiScreenBehavior::followMouse);
    EXPECT_EQ(p.disableBothEdgeSlide, true);
    EXPECT_EQ(p.padTriggerPlace, PadTriggerPlace::Edge);
    // The repaired values are not written back by the load; they reach the disk with the next save
    // of the whole document.
    EXPECT_EQ(writesAfterLoad("globalPrefs"), 0);
}

// Seeding depends on the missing index document alone, not on the first-launch result, which is
// false here.
TEST_F(Load, ThreeDocumentsWithoutIndexPrefsStillSeed) {
    stored("padInfos", "[]");
    stored("workspaceInfos", kNoWorkspaces);
    stored("globalPrefs", kDefaultGlobal);
    EXPECT_FALSE(tav::loadStoredState(store, prefs, indexPage));
    EXPECT_EQ(indexPage.indexPagePrefs().favRecipes.size(), 9u);
    EXPECT_FALSE(defaults.data("indexPagePrefs"));
}

TEST_F(Load, PresentButUnreadableIndexPrefsIsNotSeeded) {
    // Valid JSON of the wrong shape, an array. Because the key exists, the favourites stay empty
    // instead of being filled from recipes.
    stored("indexPagePrefs", "[]");
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_TRUE(indexPage.indexPagePrefs().favRecipes.empty());
}

TEST_F(Load, TwentyServicesSeedElevenFavouritesInPadOrder) {
    PadInfoMap map;
    // Stands first in pad order, so it would take the first favourite if index page pads were not
    // skipped.
    map.insert_or_assign("index", pad("index", kIndexPageID, kIndexPageID));
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        map.insert_or_assign("p" + n, pad("p" + n, "w" + n, "svc" + n + ".example"));
    }
    map.insert_or_assign("again", pad("again", "w99", "svc0.example"));
    stored("padInfos", record_json::encodePadInfos(map));
    tav::loadStoredState(store, prefs, indexPage);
    const auto& favs = indexPage.indexPagePrefs().favRecipes;
    // The pads' services fill all eleven places in order, svc0 to svc10, leaving no room for the
    // most used recipes.
    ASSERT_EQ(favs.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(favs[i].domainID, "svc" + std::to_string(i) + ".example");
}

TEST_F(Load, FewPadsAreFollowedByMostUsed) {
    stored("padInfos", pads({pad("a", "w1", "top3.example"), pad("b", "w2", "own.example")}));
    tav::loadStoredState(store, prefs, indexPage);
    const auto& favs = indexPage.indexPagePrefs().favRecipes;
    // Two services from pads plus nine most used make eleven, less top3.example, which is already
    // listed: ten.
    ASSERT_EQ(favs.size(), 10u);
    EXPECT_EQ(favs[0].domainID, "top3.example");
    EXPECT_EQ(favs[1].domainID, "own.example");
    EXPECT_EQ(favs[2].domainID, "top0.example");
    for (const auto& f : favs)
        EXPECT_NE(f.domainID, kIndexPageID);
}

TEST_F(Load, PrivateModeRecipeWritesOncePerPadWithoutCreatingEntries) {
    recipes.add({.id = "private.example", .workspaceCookie = true});
    stored("padInfos", pads({pad("a", "w1", "private.example"), pad("b", "w2", "private.example"),
                             pad("c", "w3", "other.example")}));
    stored("workspaceInfos",
           R"({"workspaceGroups":[],"workspacePrefs":{"w1":{"id":"w1","badgeOnly":false,"playSound":true,)"
           R"("noteHistory":false,"mobileMode":false,"shortcutCombo":[],"privateMode":false}}})");
    tav::loadStoredState(store, prefs, indexPage);
    EXPECT_EQ(store.workspacePrefs("w1")->privateMode, true);
    EXPECT_FALSE(store.workspacePrefs("w2"));
    // One write for each pad whose recipe has workspaceCookie set: "a" changes w1's entry, and "b"
    // causes a write although w2 has no entry and gets none. "c" adds nothing.
    EXPECT_EQ(writesAfterLoad("workspaceInfos"), 2);
}

} // namespace
