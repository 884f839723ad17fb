// When a page whose web process died is loaded again: a table of death times against the pauses.
#include "web/loading/WebProcessRecovery.hpp"

#include <gtest/gtest.h>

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

TEST_P(WebProcessRecoveryPauses, AtOnceThenGrowingWhileItKeepsDying) {
    WebProcessRecovery recovery;
    std::vector<double> pauses;
    for (double at : GetParam().deaths)
        pauses.push_back(recovery.died(at));
    EXPECT_EQ(pauses, GetParam().pauses);
}

constexpr double calm = WebProcessRecovery::kCalmSeconds;

INSTANTIATE_TEST_SUITE_P(Cases, WebProcessRecoveryPauses,
                         testing::Values(RecoveryCase{"FirstDeathAtOnce", {100}, {0}},
                                         // Each death right after the page came back doubles the pause.
                                         RecoveryCase{"DiesOnEveryLoad", {100, 101, 107, 118, 139}, {0, 5, 10, 20, 40}},
                                         RecoveryCase{"PauseStopsGrowing",
                                                      {0, 1, 7, 18, 39, 80, 161, 322, 623},
                                                      {0, 5, 10, 20, 40, 80, 160, 300, 300}},
                                         // A page that stayed up a while has recovered.
                                         RecoveryCase{
                                             "CalmAfterComingBackStartsOver", {100, 101, 106 + calm}, {0, 5, 0}},
                                         RecoveryCase{"NotYetCalm", {100, 101, 105 + calm}, {0, 5, 10}}),
                         [](const testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.name); });

TEST(WebProcessEndReason, EachEndIsToldApart) {
    EXPECT_NE(webProcessEndReason(WebProcessEnd::crashed), webProcessEndReason(WebProcessEnd::memoryLimit));
    EXPECT_NE(webProcessEndReason(WebProcessEnd::crashed), webProcessEndReason(WebProcessEnd::ended));
}

} // namespace
