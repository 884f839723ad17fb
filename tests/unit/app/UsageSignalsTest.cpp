// The usage parameters read from a real store filled through its setters, one stored setting per case.
#include "app/UsageSignals.hpp"
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/StoredDocuments.hpp"
#include "support/FakeScheduler.hpp"
#include "support/LogCapture.hpp"

#include "../state/FakeRecipes.hpp"
#include "state/StoredStateLoad.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// The members are declared in the order they depend on each other, and the constructor body loads
// the stored state once all of them exist. Each test makes its own, so no setting leaks from one
// case into the next.
struct Stored {
    MemoryUserDefaults defaults;
    FakeRecipes recipes;
    FakeScheduler scheduler;
    CountingFetcher fetcher;
    StoredDocuments documents{defaults, scheduler};
    GlobalPrefsStore prefs{documents};
    IndexPageStore indexPage{documents, recipes};
    DataStore store{documents, recipes, scheduler, fetcher};
    Stored() { tav::loadStoredState(store, prefs, indexPage); }
};

// The arranging step is a plain function pointer, so the table's lambdas cannot capture and must
// reach the stores through their argument. The expected map lists just the parameters a case is
// about.
struct ParameterCase {
    const char* name;
    void (*arrange)(Stored&);
    std::map<std::string, std::string> expected;
};

// Despite the name it adds a sub pad when main is false, which the counting case uses to put a
// second pad into workspace A.
void addMainPad(DataStore& store, const std::string& padID, const std::string& workspaceID, bool main = true) {
    PadInfo pad;
    pad.padID = padID;
    pad.workspaceID = workspaceID;
    pad.domainID = "mail.example.com";
    pad.isMainPad = main;
    pad.padURL = "https://mail.example.com/";
    store.addPad(pad);
}

struct AnalyticsParameters : testing::TestWithParam<ParameterCase> {};

TEST_P(AnalyticsParameters, FollowTheStoredPreferences) {
    Stored s;
    GetParam().arrange(s);
    auto params = UsageSignals::analyticsParameters(s.store, s.prefs);
    for (const auto& [key, value] : GetParam().expected)
        EXPECT_EQ(params[key], value) << key;
    // Checks that nothing beyond the four known parameters is sent, also in cases that name only
    // one of them. The lookup above inserts a key that is missing, so a renamed parameter would
    // raise this count too.
    EXPECT_EQ(params.size(), 4u);
}

// The first row sets nothing and so pins all four defaults. In the last row three pads are stored,
// a and a2 in A and b in B, and the count is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsParameters,
    testing::Values(
        ParameterCase{"Defaults",
                      [](Stored&) {},
                      {{"PadsCount", "0"}, {"HotCorner", "FALSE"}, {"Position", "R"}, {"MouseTrigger", "FALSE"}}},
        ParameterCase{"CornerLeftMouseSlideOff",
                      [](Stored& s) {
                          s.prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
                          s.prefs.setMainPosition(PadPosition(PadPosition::left));
                          s.prefs.setDisableMouseSlide(true);
                      },
                      {{"HotCorner", "TRUE"}, {"Position", "L"}, {"MouseTrigger", "TRUE"}}},
        // Workspaces are counted, not pads: a sub pad adds none.
        ParameterCase{"CountsWorkspacesNotPads",
                      [](Stored& s) {
                          addMainPad(s.store, "a", "A");
                          addMainPad(s.store, "a2", "A", false);
                          addMainPad(s.store, "b", "B");
                      },
                      {{"PadsCount", "2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same calls on two objects over one store. The second half also guards the first: it
// finds the words "Usage signal" in the log, so their absence earlier means nothing was sent and
// not that the wording had changed.
TEST(UsageSignalsTest, NothingStartsOrIsSentWithoutAnApplicationID) {
    Stored s;
    LogCapture log;
    UsageSignals off(s.store, s.prefs, "");
    off.start();
    off.send("Launch");
    EXPECT_FALSE(off.started());
    EXPECT_FALSE(log.contains("Usage signal"));

    UsageSignals on(s.store, s.prefs, "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    on.start();
    on.send("Awake");
    EXPECT_TRUE(on.started());
    // The whole line is matched, so the parameters must appear in alphabetical order of their
    // names, with the values of an untouched store.
    EXPECT_TRUE(log.contains("Usage signal Awake HotCorner=FALSE MouseTrigger=FALSE PadsCount=0 Position=R"));
}

} // namespace
