// When a page whose web process died is loaded again: a table of death times against the pauses; when a load
// asked meanwhile may go; and how long the pages wait after the program came back from a crash.
#include "web/loading/WebProcessRecovery.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav;

namespace {

struct RecoveryCase {
    const char* name;
    std::vector<double> deaths;
    std::vector<double> pauses;
};

class WebProcessRecoveryPauses : public testing::TestWithParam<RecoveryCase> {};

TEST_P(WebProcessRecoveryPauses, ShortThenGrowingWhileItKeepsDying) {
    WebProcessRecovery recovery;
    std::vector<double> pauses;
    for (double at : GetParam().deaths)
        pauses.push_back(recovery.died(at));
    EXPECT_EQ(pauses, GetParam().pauses);
}

constexpr double calm = WebProcessRecovery::kCalmSeconds;

INSTANTIATE_TEST_SUITE_P(Cases, WebProcessRecoveryPauses,
                         testing::Values(RecoveryCase{"FirstDeathAfterTheShortestPause", {100}, {2}},
                                         // Each death right after the page came back doubles the pause.
                                         RecoveryCase{"DiesOnEveryLoad", {100, 103, 109, 120, 141}, {2, 5, 10, 20, 40}},
                                         RecoveryCase{"PauseStopsGrowing",
                                                      {0, 3, 9, 20, 41, 82, 163, 324, 625},
                                                      {2, 5, 10, 20, 40, 80, 160, 300, 300}},
                                         // A page that stayed up a while has recovered.
                                         RecoveryCase{
                                             "CalmAfterComingBackStartsOver", {100, 103, 108 + calm}, {2, 5, 2}},
                                         RecoveryCase{"NotYetCalm", {100, 103, 107 + calm}, {2, 5, 10}}),
                         [](const testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.name); });

// A pad shown, or a reload asked, while the page waits: never a new process within the shortest pause after
// the death, which the engine would not survive if that process died too; after it, at once.
TEST(WebProcessRecoveryLoads, ALoadAskedWhileWaitingGoesOnceTheShortestPauseHasPassed) {
    WebProcessRecovery recovery;
    ASSERT_EQ(recovery.died(100), 2);
    recovery.broughtBack(102);
    ASSERT_EQ(recovery.died(103), 5);
    EXPECT_FALSE(recovery.due(104)) << "a shown pad would start a process at once";
    EXPECT_EQ(recovery.loadAsked(104), std::optional<double>(105));
    EXPECT_TRUE(recovery.waiting());
    EXPECT_TRUE(recovery.due(105));
    EXPECT_EQ(recovery.loadAsked(106), std::nullopt);
    EXPECT_FALSE(recovery.waiting());
    // Brought back at 106 rather than at the pause's end: a death soon after still counts in a row.
    EXPECT_EQ(recovery.died(107), 10);
}

TEST(WebProcessRecoveryLoads, APageThatNeverDiedLoadsAtOnce) {
    WebProcessRecovery recovery;
    EXPECT_FALSE(recovery.due(0));
    EXPECT_EQ(recovery.loadAsked(0), std::nullopt);
}

TEST(WebProcessRecoveryLoads, AHeldFirstLoadMayGoAfterTheShortestPauseAndCountsAsNoDeath) {
    WebProcessRecovery recovery;
    recovery.holdFirstLoad(10, 30);
    EXPECT_EQ(recovery.loadAsked(11), std::optional<double>(12));
    EXPECT_TRUE(recovery.due(12));
    recovery.broughtBack(30);
    EXPECT_EQ(recovery.died(31), 2);

    WebProcessRecovery shortHold;
    shortHold.holdFirstLoad(10, 11);
    EXPECT_EQ(shortHold.loadAsked(10.5), std::optional<double>(11));
}

// The pages made as the program comes back all wait for one moment, set when the first asks, later with each
// crash in a row; pages made after it load at once.
TEST(PagesAfterRestart, WaitForOneMomentThatComesLaterWithEachCrashInARow) {
    PagesAfterRestart launched(0);
    EXPECT_EQ(launched.firstLoadAt(5), std::nullopt);

    PagesAfterRestart once(1);
    EXPECT_EQ(once.firstLoadAt(100), std::optional<double>(102));
    EXPECT_EQ(once.firstLoadAt(101), std::optional<double>(102));
    EXPECT_EQ(once.firstLoadAt(102), std::nullopt);

    PagesAfterRestart thrice(3);
    EXPECT_EQ(thrice.firstLoadAt(100), std::optional<double>(110));
}

TEST(WebProcessEndReason, EachEndIsToldApart) {
    EXPECT_NE(webProcessEndReason(WebProcessEnd::crashed), webProcessEndReason(WebProcessEnd::memoryLimit));
    EXPECT_NE(webProcessEndReason(WebProcessEnd::crashed), webProcessEndReason(WebProcessEnd::ended));
    EXPECT_NE(webProcessEndReason(WebProcessEnd::crashed), programRestartReason());
}

} // namespace
