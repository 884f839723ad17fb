// The per-view budget of page messages driven with made-up times: how many of a stream of messages it lets
// through, by count and by the text they cost.
#include "web/engine/PageMessageBudget.hpp"

#include <gtest/gtest.h>

#include <cstddef>

using namespace tav;

namespace {

const PageMessageBudget::Limits kLimits{
    .messagesPerSecond = 10, .messageBurst = 20, .bytesPerSecond = 1000, .byteBurst = 2000};

struct StreamCase {
    const char* name;
    double perSecond;  // how often the page posts
    std::size_t bytes; // what each message costs once read
    double seconds;    // for how long
    int expectedAdmitted;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class PageMessageStream : public testing::TestWithParam<StreamCase> {};

TEST_P(PageMessageStream, IsReadUpToTheBurstThenAtTheRate) {
    const auto& c = GetParam();
    PageMessageBudget budget(kLimits);
    int admitted = 0;
    const int messages = static_cast<int>(c.perSecond * c.seconds);
    for (int i = 0; i < messages; ++i) {
        if (!budget.admit(100.0 + i / c.perSecond)) continue;
        ++admitted;
        budget.spend(c.bytes);
    }
    EXPECT_EQ(admitted, c.expectedAdmitted);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PageMessageStream,
    testing::Values(
        // Within the rate nothing is dropped.
        StreamCase{"SmallMessagesAtTheRate", 10, 10, 10, 100},
        // A flood of small messages: the burst, then the rate (10 a second over the 9.9 s after the first).
        StreamCase{"SmallMessagesFlood", 1000, 10, 10, 20 + 99},
        // Large messages: the text bound cuts in first. The burst's 2000 bytes take five (the fifth into
        // debt), then one every half second as the debt is paid.
        StreamCase{"LargeMessagesFlood", 100, 500, 10, 5 + 19},
        // One message far over the byte burst is read, then nothing until its debt is paid (10 s here).
        StreamCase{"OneHugeMessageHoldsTheRest", 10, 12000, 10, 1}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(PageMessageBudget, AQuietSpellRestoresOnlyTheBurst) {
    PageMessageBudget budget(kLimits);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(budget.admit(0));
    EXPECT_FALSE(budget.admit(0));
    int admitted = 0;
    while (budget.admit(3600))
        ++admitted;
    EXPECT_EQ(admitted, 20);
}

TEST(PageMessageBudget, AClockThatStepsBackGivesNothing) {
    PageMessageBudget budget(kLimits);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(budget.admit(50));
    EXPECT_FALSE(budget.admit(10));
    EXPECT_FALSE(budget.admit(50));
    EXPECT_TRUE(budget.admit(50.1));
}

} // namespace
