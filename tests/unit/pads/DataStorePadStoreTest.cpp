// The pads read and write through the real store, on in-memory defaults.
#include "pads/DataStorePadStore.hpp"
#include "pads/PadControllerMain.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"
#include "unit/pads/PadFakes.hpp"
#include "unit/state/FakeRecipes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Puts a DataStorePadStore over a real DataStore and GlobalPrefsStore that share one set of
// documents, kept in memory. One test writes through the pads and reads the result back from the
// stores, the other lets a whole PadControllerMain set itself up on them. The members are built in
// the order they are declared and each takes references to earlier ones, so that order must stay.
struct DataStorePadStoreTest : testing::Test {
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    DataStore store{documents, recipes, scheduler, fetcher};
    // The recipe lookup knows a single domain; for any other it answers nothing, which the first
    // test checks with other.example.
    DataStorePadStore pads{store, prefs, documents, [](const std::string& domainID, const std::string&) {
                               return domainID == "chat.example" ? std::optional(PadRecipeView{}) : std::nullopt;
                           }};
};

TEST_F(DataStorePadStoreTest, ReadsRecordsAndWritesFramesThroughTheStore) {
    PadInfo p;
    p.padID = "m";
    p.domainID = "chat.example";
    p.workspaceID = "w1";
    // With both optional values cleared, the original URL reads back as an empty string while
    // offloaded stays absent. The zoom is not set here either, so the view's 0.9 is a default.
    p.padOrigURL.reset();
    p.offloaded.reset();
    store.addPad(p);

    const auto view = pads.padInfo("m");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->padOrigURL, "");
    EXPECT_FALSE(view->offloaded.has_value());
    EXPECT_DOUBLE_EQ(view->zoom, 0.9);
    EXPECT_FALSE(pads.padInfo("gone"));
    EXPECT_FALSE(pads.recipe("other.example", "w1"));

    pads.setPadFrame("m", {10, 20, 600, 500});
    EXPECT_EQ(store.padInfos().find("m")->second.padFrame, (Rect{10, 20, 600, 500}));
    pads.setMainFrame({1, 2, 400, 600});
    pads.setMainState(PadState::Minimized);
    pads.setMainPosition(9);
    const auto global = pads.globalPrefs();
    EXPECT_EQ(global.mainFrame, (Rect{1, 2, 400, 600}));
    EXPECT_EQ(global.mainState, PadState::Minimized);
    EXPECT_EQ(global.mainPosition, 9);
}

TEST_F(DataStorePadStoreTest, MainPadFirstLaunchStoresTheDefaultSizeInTheStore) {
    PadInfo p;
    p.padID = "m";
    p.domainID = "chat.example";
    p.workspaceID = "w1";
    store.addPad(p);
    // Set before setup, because the controller reads the state to choose between the shown and the
    // slid-out frame.
    prefs.setMainState(PadState::Normal);
    FakeHost host;
    host.setMainScreen(mainScreen());
    FakeScreens screens;
    screens.list = {mainScreen()};
    FakeContentFactory contents;
    auto surface = std::make_unique<FakeSurface>();
    // Kept because the surface moves into the controller; the pointer is good only while the
    // controller lives.
    FakeSurface* s = surface.get();
    auto controller = std::make_shared<PadControllerMain>(host.services(pads, screens, contents), std::move(surface));
    controller->setup("m", nullptr);
    // No main frame was stored, so the default size is written back. On screen, x is 1440 - 525 -
    // 15 = 900, and y is 77.5, which centres 720 in the visible height of 875.
    EXPECT_EQ(prefs.globalPrefs().mainFrame.size(), (Size{525, 720}));
    EXPECT_EQ(s->frame(), (Rect{1440 - 540, 437.5 - 360, 525, 720}));
}

} // namespace
