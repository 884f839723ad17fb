// Changing and saving: writes per key counted by in-memory defaults, the delayed pad write on a fake clock.
#include "FakeRecipes.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tav;

namespace {

using test::pad;

struct Saving : testing::Test, test::StoreTestBed {

    // p1 and p2 share a service and p3 has another, which the zoom tests need; p2 sits in the
    // middle so that a change of place shows. Seeding leaves the write counts at zero.
    void SetUp() override {
        seedPads({pad("p1", "w1", "a.example"), pad("p2", "w2", "a.example"), pad("p3", "w3", "b.example")});
    }
    // Decodes the pad from the saved bytes, so a check sees what reached the defaults and not what
    // the store holds in memory. The key must exist and decode, since both results are
    // dereferenced unchecked.
    PadInfo stored(const std::string& id) {
        return record_json::decodePadInfos(*defaults.data("padInfos")).value->at(id);
    }
    GlobalPrefs storedGlobal() { return *record_json::decodeGlobalPrefs(*defaults.data("globalPrefs")).value; }
};

// "call" makes the change through the store, and "holds" is then asked about the document decoded
// from the saved bytes.
struct SetterCase {
    const char* name;
    std::function<void(GlobalPrefsStore&)> call;
    std::function<bool(const GlobalPrefs&)> holds;
};

// Saving already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PreferenceSetters : public Saving, public testing::WithParamInterface<SetterCase> {};

TEST_P(PreferenceSetters, WriteTheWholeDocumentOnce) {
    GetParam().call(prefs);
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 1);
    // Together with the count above, this shows that no other key was touched.
    EXPECT_EQ(defaults.totalWrites(), 1);
    EXPECT_TRUE(GetParam().holds(storedGlobal()));
    // The whole record is compared, so a field lost in encoding is noticed even if it is not the
    // one just set.
    EXPECT_EQ(storedGlobal(), prefs.globalPrefs());
}

// A new setter needs one row here. Choose a value that differs from the default, or "holds" would
// pass even if the setter did nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceSetters,
    testing::Values(
        SetterCase{"MainFrame",
                   [](GlobalPrefsStore& s) {
                       s.setMainFrame({1, 2, 3, 4});
                   },
                   [](const GlobalPrefs& g) {
                       return g.mainFrame == Rect{1, 2, 3, 4};
                   }},
        SetterCase{"MainState", [](GlobalPrefsStore& s) { s.setMainState(PadState::Minimized); },
                   [](const GlobalPrefs& g) { return g.mainState == PadState::Minimized; }},
        SetterCase{"MainPosition", [](GlobalPrefsStore& s) { s.setMainPosition(PadPosition(9)); },
                   [](const GlobalPrefs& g) { return g.mainPosition.rawValue == 9; }},
        SetterCase{"CurrFocusedWorkspace", [](GlobalPrefsStore& s) { s.setCurrFocusedWorkspace("w2"); },
                   [](const GlobalPrefs& g) { return g.currFocusedWorkspace == "w2"; }},
        SetterCase{"AutoSlideOut", [](GlobalPrefsStore& s) { s.setAutoSlideOut(false); },
                   [](const GlobalPrefs& g) { return !g.autoSlideOut; }},
        SetterCase{"AutoMute", [](GlobalPrefsStore& s) { s.setAutoMute(true); },
                   [](const GlobalPrefs& g) { return g.autoMute; }},
        SetterCase{"EnableFullScreen", [](GlobalPrefsStore& s) { s.setEnableFullScreen(false); },
                   [](const GlobalPrefs& g) { return !g.enableFullScreen; }},
        SetterCase{"LaunchAtLogin", [](GlobalPrefsStore& s) { s.setLaunchAtLogin(true); },
                   [](const GlobalPrefs& g) { return g.launchAtLogin; }},
        SetterCase{"HideStatusIcon", [](GlobalPrefsStore& s) { s.setHideStatusIcon(true); },
                   [](const GlobalPrefs& g) { return g.hideStatusIcon; }},
        SetterCase{"FasterSlide", [](GlobalPrefsStore& s) { s.setFasterSlide(true); },
                   [](const GlobalPrefs& g) { return g.fasterSlide == true; }},
        SetterCase{"ShortcutCombo",
                   [](GlobalPrefsStore& s) {
                       s.setShortcutCombo({49, 0x100});
                   },
                   [](const GlobalPrefs& g) {
                       return g.shortcutCombo == std::vector<std::int64_t>{49, 0x100};
                   }},
        SetterCase{"CurrScreenNumber", [](GlobalPrefsStore& s) { s.setCurrScreenNumber(77); },
                   [](const GlobalPrefs& g) { return g.currScreenNumber == 77; }},
        SetterCase{"MultiScreenBehavior",
                   [](GlobalPrefsStore& s) { s.setMultiScreenBehavior(MultiScreenBehavior::followScreen); },
                   [](const GlobalPrefs& g) { return g.multiScreenBehavior == MultiScreenBehavior::followScreen; }},
        SetterCase{"PadTriggerPlace", [](GlobalPrefsStore& s) { s.setPadTriggerPlace(PadTriggerPlace::Corner); },
                   [](const GlobalPrefs& g) { return g.padTriggerPlace == PadTriggerPlace::Corner; }},
        SetterCase{"DisableMouseSlideIsSavedAtOnce", [](GlobalPrefsStore& s) { s.setDisableMouseSlide(true); },
                   [](const GlobalPrefs& g) { return g.disableMouseSlide == true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The pad ID is a parameter of "call" so that each row runs twice, once for a known pad and once
// for an unknown one.
struct PadSetterCase {
    const char* name;
    std::function<void(DataStore&, const std::string&)> call;
    std::function<bool(const PadInfo&)> holds;
};

class PadSetters : public Saving, public testing::WithParamInterface<PadSetterCase> {};

TEST_P(PadSetters, WriteAtOnceAndKeepThePadsPlace) {
    GetParam().call(store, "p2");
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_TRUE(GetParam().holds(stored("p2")));
    // p2 is the second of three pads. A setter that erased the pad and inserted it again would
    // move it to the end and fail here.
    EXPECT_EQ(std::next(store.padInfos().begin())->first, "p2");
    // These setters save directly and must leave no delayed write behind, unlike setPadFrame and
    // setAlpha.
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// An unknown ID must neither create a pad nor cause a save, so the size stays at the three seeded
// pads.
TEST_P(PadSetters, UnknownPadWritesNothing) {
    GetParam().call(store, "nope");
    EXPECT_EQ(defaults.totalWrites(), 0);
    EXPECT_EQ(store.padInfos().size(), 3u);
}

// The two icon rows also check that the other icon stays empty, which proves that the boolean
// picks exactly one of them. The Zoom row has no recipe, so it changes p2 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadSetters,
    testing::Values(
        PadSetterCase{"PrimaryIcon", [](DataStore& s, const std::string& id) { s.setPadIcon(id, "i.png", true); },
                      [](const PadInfo& p) { return p.padPrimaryIcon == "i.png" && p.padSecondaryIcon.empty(); }},
        PadSetterCase{"SecondaryIconLeavesPrimary",
                      [](DataStore& s, const std::string& id) { s.setPadIcon(id, "j.png", false); },
                      [](const PadInfo& p) { return p.padSecondaryIcon == "j.png" && p.padPrimaryIcon.empty(); }},
        PadSetterCase{"URL", [](DataStore& s, const std::string& id) { s.setPadURL(id, "https://x/"); },
                      [](const PadInfo& p) { return p.padURL == "https://x/"; }},
        PadSetterCase{"IsMainPad", [](DataStore& s, const std::string& id) { s.setIsMainPad(id, false); },
                      [](const PadInfo& p) { return !p.isMainPad; }},
        PadSetterCase{"Offloaded", [](DataStore& s, const std::string& id) { s.setOffloaded(id, true); },
                      [](const PadInfo& p) { return p.offloaded == true; }},
        PadSetterCase{"DomainID", [](DataStore& s, const std::string& id) { s.setDomainID(id, "c.example"); },
                      [](const PadInfo& p) { return p.domainID == "c.example"; }},
        PadSetterCase{"WorkspaceID", [](DataStore& s, const std::string& id) { s.setWorkspaceID(id, "w9"); },
                      [](const PadInfo& p) { return p.workspaceID == "w9"; }},
        PadSetterCase{"HideOnBlur", [](DataStore& s, const std::string& id) { s.setHideOnBlur(id, false); },
                      [](const PadInfo& p) { return !p.hideOnBlur; }},
        PadSetterCase{"Zoom", [](DataStore& s, const std::string& id) { s.setZoom(id, 1.25); },
                      [](const PadInfo& p) { return p.zoom == 1.25; }}),
    [](const auto& info) { return std::string(info.param.name); });

using DelayedWrite = Saving;

// The delay counts from the first change and later frames do not restart it. The loop takes 100 ×
// 0.01 = 1 s, then 0.98 gives 1.98 s with no write, and 0.03 more gives 2.01 s with one.
// Restarting at the last frame would put the write near 3 s.
TEST_F(DelayedWrite, HundredFramesInASecondGiveOneWriteAtTwoSeconds) {
    for (int i = 0; i < 100; ++i) {
        store.setPadFrame("p1", {double(i), 0, 300, 200});
        scheduler.advance(0.01);
    }
    scheduler.advance(0.98);
    EXPECT_EQ(defaults.writeCount("padInfos"), 0);
    scheduler.advance(0.03);
    ASSERT_EQ(defaults.writeCount("padInfos"), 1);
    // The write takes the state at the time it runs, so it holds the last frame, x = 99, and not
    // the one that started the delay.
    EXPECT_EQ(stored("p1").padFrame, (Rect{99, 0, 300, 200}));
    EXPECT_FALSE(store.delayedSaving());
    scheduler.advance(10);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
}

// Changes never stop for five seconds, yet writes still go out: each delay starts with the first
// change after the previous write.
TEST_F(DelayedWrite, FiveSecondDragWritesAboutEveryTwoSecondsFromTheFirstChange) {
    const double start = scheduler.now();
    std::vector<double> writeTimes;
    int seen = 0;
    for (int step = 0; step <= 500; ++step) {
        store.setPadFrame("p1", {double(step), 0, 300, 200});
        scheduler.advance(0.01);
        // The count is compared after each step, so a write's time is known to within one step of
        // 0.01 s.
        if (defaults.writeCount("padInfos") != seen) {
            seen = defaults.writeCount("padInfos");
            writeTimes.push_back(scheduler.now() - start);
        }
    }
    scheduler.advance(2.0);
    // The last delay ends inside a single large advance, so its exact time is not seen. The
    // nominal 6.0 is entered to record that a write came.
    if (defaults.writeCount("padInfos") != seen) writeTimes.push_back(6.0);
    ASSERT_EQ(writeTimes.size(), 3u);
    EXPECT_NEAR(writeTimes[0], 2.0, 0.02);
    // The tolerance grows from write to write because small step delays add up along the chain.
    EXPECT_NEAR(writeTimes[1], 4.0, 0.03);
    EXPECT_NEAR(writeTimes[2], 6.0, 0.05);
    EXPECT_EQ(stored("p1").padFrame.x, 500);
}

// setAlpha is delayed and setPadURL is immediate. Each save encodes the whole pad document, so the
// immediate one already carries the new alpha. It does not cancel the delayed write, which brings
// the count to two.
TEST_F(DelayedWrite, ImmediateWriteHoldsBothChangesAndTheDelayedOneStillComes) {
    store.setAlpha("p1", 0.4);
    store.setPadURL("p1", "https://new/");
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(stored("p1").alpha, 0.4);
    EXPECT_EQ(stored("p1").padURL, "https://new/");
    scheduler.advance(2.0);
    EXPECT_EQ(defaults.writeCount("padInfos"), 2);
}

TEST_F(DelayedWrite, TheQuitWritesAWaitingFrameAtOnceAndNotAgain) {
    store.setPadFrame("p1", {7, 0, 300, 200});
    // Takes over the waiting write: it saves now and clears the pending state, so the 3 s below
    // pass without a second write.
    store.savePadsForQuit();
    ASSERT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(stored("p1").padFrame, (Rect{7, 0, 300, 200}));
    EXPECT_FALSE(store.delayedSaving());
    scheduler.advance(3);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
}

// The delayed write is already scheduled when the reset comes. From then on changes reach memory
// only, whichever of the three stores makes them, and the keys stay absent.
TEST_F(DelayedWrite, BlockTurnsThePendingWriteIntoNothing) {
    store.setAlpha("p1", 0.5);
    documents.resetStoredDocuments();
    store.setPadURL("p1", "x");
    prefs.setAutoMute(true);
    indexPage.addFavRecipe("a.example", "");
    indexPage.setSearchEngine("e");
    store.removePad("p3");
    // Longer than the two-second delay, so the write scheduled before the reset would have run by
    // now.
    scheduler.advance(3);
    EXPECT_FALSE(store.delayedSaving());
    EXPECT_EQ(defaults.totalWrites(), 0);
    for (const char* key : {"padInfos", "workspaceInfos", "globalPrefs", "indexPagePrefs"})
        EXPECT_FALSE(defaults.data(key)) << key;
}

// The case gets the whole test bed because the values go to different stores, pads through "store"
// and the main frame through "prefs".
struct NonFiniteCase {
    const char* name;
    std::function<void(test::StoreTestBed&)> call;
};

class NonFiniteValues : public Saving, public testing::WithParamInterface<NonFiniteCase> {};

// JSON has no number for NaN or infinity, so such a value must be turned away before it enters a
// record.
TEST_P(NonFiniteValues, AreRejectedWithoutAWrite) {
    const PadInfo before = store.padInfos().at("p1");
    const GlobalPrefs global = prefs.globalPrefs();
    GetParam().call(*this);
    // Frame and alpha are saved with a delay, so a wrongly accepted value would show as a write
    // only after that delay.
    scheduler.advance(3);
    EXPECT_EQ(defaults.totalWrites(), 0);
    // Also catches a stored NaN, which is not equal even to itself.
    EXPECT_EQ(store.padInfos().at("p1"), before);
    EXPECT_EQ(prefs.globalPrefs(), global);
}

// The two frame rows have a single bad component among valid ones, which is enough to reject the
// whole frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteValues,
    testing::Values(NonFiniteCase{"Zoom", [](test::StoreTestBed& b) { b.store.setZoom("p1", std::nan("")); }},
                    NonFiniteCase{"Alpha", [](test::StoreTestBed& b) { b.store.setAlpha("p1", INFINITY); }},
                    NonFiniteCase{"PadFrame",
                                  [](test::StoreTestBed& b) {
                                      b.store.setPadFrame("p1", {0, -INFINITY, 1, 1});
                                  }},
                    NonFiniteCase{"MainFrame",
                                  [](test::StoreTestBed& b) {
                                      b.prefs.setMainFrame({0, 0, std::nan(""), 1});
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

using Zoom = Saving;

// p1 and p2 both belong to a.example, so both move to 1.5 in one save, while p3 keeps its starting
// 0.9.
TEST_F(Zoom, SyncedRecipeChangesEveryPadOfTheServiceWithOneWrite) {
    recipes.add({.id = "a.example", .syncZoomValue = true});
    store.setZoom("p1", 1.5);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(stored("p1").zoom, 1.5);
    EXPECT_EQ(stored("p2").zoom, 1.5);
    EXPECT_EQ(stored("p3").zoom, 0.9);
}

// No recipe is added for a.example, so a service without a recipe is treated as not synced. One
// lookup is enough to decide.
TEST_F(Zoom, UnsyncedRecipeChangesOnlyThePad) {
    store.setZoom("p1", 1.5);
    EXPECT_EQ(stored("p2").zoom, 0.9);
    EXPECT_EQ(recipes.lookups, 1);
}

using Favourites = Saving;

// New entries go to the front, so the later unknown.example is at 0. An empty address is filled
// from the recipe's initialURL if there is a recipe and stays empty otherwise. The refused second
// add leaves the list and the count of two writes as they were, even with another address.
TEST_F(Favourites, AddPutsNewFirstAndRefusesAListedDomain) {
    recipes.add({.id = "cached.example", .title = "Cached", .icon = "c.png", .initialURL = "https://start/"});
    EXPECT_TRUE(indexPage.addFavRecipe("cached.example", ""));
    EXPECT_TRUE(indexPage.addFavRecipe("unknown.example", ""));
    const auto before = indexPage.indexPagePrefs().favRecipes;
    EXPECT_FALSE(indexPage.addFavRecipe("cached.example", "https://other/"));
    EXPECT_EQ(indexPage.indexPagePrefs().favRecipes, before);
    EXPECT_EQ(defaults.writeCount("indexPagePrefs"), 2);
    EXPECT_EQ(before[0], (UserRecipeInfo{"unknown.example", "Name of unknown.example", "", ""}));
    EXPECT_EQ(before[1], (UserRecipeInfo{"cached.example", "Cached", "c.png", "https://start/"}));
    EXPECT_EQ(recipes.lookups, 0); // the cache only, nothing made
}

// Empty arguments mean "leave as it is", and an icon is taken only if the entry has none. "d" got
// old.png from its recipe, "e" has nothing.
TEST_F(Favourites, UpdateFillsOnlyAnEmptyIconAndReportsChanges) {
    recipes.add({.id = "d", .title = "Title", .icon = "old.png"});
    indexPage.addFavRecipe("d", "u");
    indexPage.addFavRecipe("e", "u"); // no recipe, so no icon
    // Clears the writes of the two adds, so the counts below belong to the updates.
    defaults.forgetWrites();
    using FavUpdate = IndexPageStore::FavUpdate;
    // The icon is the only value given, and "d" already has one, so nothing changes and nothing is
    // saved.
    EXPECT_EQ(indexPage.updateFavRecipe("d", "", "", "new.png"), FavUpdate::unchanged);
    EXPECT_EQ(indexPage.updateFavRecipe("d", "Title", "u", ""), FavUpdate::unchanged);
    EXPECT_EQ(indexPage.updateFavRecipe("missing", "T", "u2", "i"), FavUpdate::unchanged);
    // The address is 65,537 bytes, one over 64 × 1024. The refusal covers the whole update: the
    // title "New" is not taken either, or the same title below could not report a change.
    EXPECT_EQ(indexPage.updateFavRecipe("d", "New", std::string(64 * 1024 + 1, 'u'), ""), FavUpdate::refused);
    EXPECT_EQ(defaults.totalWrites(), 0);
    EXPECT_EQ(indexPage.updateFavRecipe("d", "New", "", "new.png"), FavUpdate::changed);
    // Only the title moved; the offered icon was ignored and the empty address kept "u".
    EXPECT_EQ(*indexPage.favRecipe("d"), (UserRecipeInfo{"d", "New", "old.png", "u"}));
    EXPECT_EQ(indexPage.updateFavRecipe("e", "", "", "new.png"), FavUpdate::changed);
    EXPECT_EQ(indexPage.favRecipe("e")->icon, "new.png");
    EXPECT_EQ(defaults.writeCount("indexPagePrefs"), 2);
}

// The byte 0xFF is never valid in UTF-8, and nlohmann's dump throws on such input by default. The
// encoder must put U+FFFD, the bytes EF BF BD, in its place, and the page gets the same text that
// is stored.
TEST_F(Favourites, SearchEngineAndJsonTextForThePage) {
    indexPage.setSearchEngine("engine \xff");
    EXPECT_EQ(defaults.writeCount("indexPagePrefs"), 1);
    EXPECT_EQ(indexPage.indexPagePrefsJSON(), *defaults.data("indexPagePrefs"));
    EXPECT_NE(indexPage.indexPagePrefsJSON().find("engine \xEF\xBF\xBD"), std::string::npos);
}

} // namespace

// A domain that is not listed returns false and costs no write. After a real removal the saved
// list is decoded and compared with memory, so both must have lost the same entry.
TEST_F(Favourites, RemoveSavesOnlyWhenTheDomainWasListed) {
    indexPage.addFavRecipe("d", "u");
    indexPage.addFavRecipe("e", "u");
    defaults.forgetWrites();
    EXPECT_FALSE(indexPage.removeFavRecipe("missing"));
    EXPECT_EQ(defaults.totalWrites(), 0);
    EXPECT_TRUE(indexPage.removeFavRecipe("d"));
    EXPECT_FALSE(indexPage.favRecipe("d"));
    EXPECT_EQ(record_json::decodeIndexPagePrefs(*defaults.data("indexPagePrefs")).value->favRecipes,
              indexPage.indexPagePrefs().favRecipes);
    EXPECT_EQ(defaults.writeCount("indexPagePrefs"), 1);
}

using Reset = Saving;

// The reset removes the four documents but leaves other keys alone, including the index of
// unreadable copies.
TEST_F(Reset, RemovesExactlyTheStoresDocumentsAndWritesNothingAfter) {
    prefs.setAutoMute(true);
    indexPage.setSearchEngine("e");
    defaults.setData("serviceBaseURL", "\"\"");
    defaults.setData("globalPrefs.unreadable", "[]");
    documents.resetStoredDocuments();
    for (const char* key : {"padInfos", "workspaceInfos", "globalPrefs", "indexPagePrefs"})
        EXPECT_FALSE(defaults.data(key)) << key;
    EXPECT_TRUE(defaults.data("serviceBaseURL"));
    EXPECT_TRUE(defaults.data("globalPrefs.unreadable"));
    EXPECT_TRUE(documents.blockUntilRelaunch());
    // The setters and setData above were counted, so the count must be cleared before checking
    // that later changes write nothing.
    defaults.forgetWrites();
    store.addPad(pad("p4", "w4", "c.example"));
    store.removePad("p1");
    EXPECT_EQ(defaults.totalWrites(), 0);
}

using HeldSaves = Saving;

// Holds nest: ending the inner one writes nothing while the outer lives. The two preference
// changes then share one write.
TEST_F(HeldSaves, WaitForTheLastHoldThenWriteEachDocumentOnceWithItsLatestState) {
    auto outer = documents.holdSaves();
    {
        auto inner = documents.holdSaves();
        prefs.setMainState(PadState::Normal);
        prefs.setCurrFocusedWorkspace("w2");
        store.setPadURL("p1", "https://held.example/");
    }
    EXPECT_EQ(defaults.totalWrites(), 0) << "an outer hold still lives";
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "w2") << "memory changes at once";
    // Ending the last hold writes at once, without the scheduler being advanced.
    outer.release();
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 1);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(storedGlobal(), prefs.globalPrefs());
    EXPECT_EQ(stored("p1").padURL, "https://held.example/");
    prefs.setAutoMute(true);
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 2) << "writes go out at once again";
}

TEST_F(HeldSaves, AHoldThatOutlastsASecondNoLongerKeepsAnOpenedPadFromTheDisk) {
    // A slide-in on a busy start: its hold lives on while the user opens a workspace.
    auto slide = documents.holdSaves();
    // Adding a pad touches two documents, the pads and the workspaces, and both writes wait on the
    // hold.
    store.addPad(pad("p9", "w9", "opened.example"));
    scheduler.advance(StoredDocuments::kMaxSaveHoldSeconds - 0.01);
    EXPECT_EQ(defaults.writeCount("padInfos"), 0) << "a short hold still waits";
    // The two advances add up to 0.01 s past the limit, and the waiting writes go out although the
    // hold still lives.
    scheduler.advance(0.02);
    EXPECT_EQ(defaults.writeCount("padInfos"), 1);
    EXPECT_EQ(stored("p9").domainID, "opened.example");
    EXPECT_EQ(defaults.writeCount("workspaceInfos"), 1);

    // Each later write waits again at most as long, and the end of the hold writes only what still waits.
    prefs.setAutoMute(true);
    scheduler.advance(StoredDocuments::kMaxSaveHoldSeconds + 0.01);
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 1);
    slide.release();
    // Pads, workspaces and global preferences were written once each. Nothing was waiting when the
    // hold ended, so release adds none.
    EXPECT_EQ(defaults.totalWrites(), 3);
}

TEST_F(HeldSaves, ReplacingAHoldKeepsTheWritesWaiting) {
    auto hold = documents.holdSaves();
    prefs.setMainState(PadState::Minimized);
    // The right side is evaluated first, so the new hold exists before the old one ends. There is
    // no moment without a hold, and the write keeps waiting.
    hold = documents.holdSaves();
    EXPECT_EQ(defaults.totalWrites(), 0);
    // Assigning an empty hold ends the current one just as release does.
    hold = {};
    EXPECT_EQ(defaults.writeCount("globalPrefs"), 1);
}

// The stores live in an inner scope, while the defaults and the hold are declared outside it and
// outlive them. Locals go in reverse order, "prefs" before "documents", so the held write must not
// need "prefs" once it is gone.
TEST_F(HeldSaves, AreWrittenWhenTheStoreGoesFirst) {
    auto defaultsOut = std::make_unique<MemoryUserDefaults>();
    StoredDocuments::SaveHold hold;
    {
        StoredDocuments documents{*defaultsOut, scheduler};
        GlobalPrefsStore prefs{documents};
        IndexPageStore indexPage{documents, recipes};
        DataStore shortLived{documents, recipes, scheduler, fetcher};
        hold = documents.holdSaves();
        prefs.setMainState(PadState::Minimized);
        EXPECT_EQ(defaultsOut->totalWrites(), 0);
    }
    EXPECT_EQ(defaultsOut->writeCount("globalPrefs"), 1) << "a hold never loses the stored state";
    hold.release(); // outlived its store: nothing to do
}

// Held changes must not bring back a document that the reset has removed: ending the hold
// afterwards writes nothing and the key stays absent.
TEST_F(HeldSaves, ResetDropsWhatWasHeld) {
    auto hold = documents.holdSaves();
    prefs.setAutoMute(true);
    documents.resetStoredDocuments();
    defaults.forgetWrites();
    hold.release();
    EXPECT_EQ(defaults.totalWrites(), 0);
    EXPECT_FALSE(defaults.data("globalPrefs"));
}
