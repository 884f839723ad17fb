// The start-at-login rule as a table of login times against one fixed now.
#include "platform/LoginDetector.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

constexpr std::int64_t kNow = 1'780'000'000'000'000;
constexpr std::int64_t kSecond = 1'000'000;

struct LoginCase {
    const char* name;
    std::optional<std::int64_t> secondsAgo;
    bool expected;
};

struct LoginRule : testing::TestWithParam<LoginCase> {};

TEST_P(LoginRule, AnswersTrueOnlyWithinNinetySecondsAfterTheLogin) {
    const auto& c = GetParam();
    std::optional<std::int64_t> login;
    if (c.secondsAgo) login = kNow - *c.secondsAgo * kSecond;
    EXPECT_EQ(LoginDetector::justLoggedIn(login, kNow), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginRule,
                         testing::Values(LoginCase{"JustNow", 0, true}, LoginCase{"ThirtySecondsAgo", 30, true},
                                         LoginCase{"EightyNineSecondsAgo", 89, true},
                                         LoginCase{"NinetySecondsAgo", 90, false},
                                         LoginCase{"NinetyFiveSecondsAgo", 95, false},
                                         LoginCase{"InTheFuture", -5, false},
                                         LoginCase{"NoLoginKnown", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoginDetectorTest, JustUnderTheWindowStillCounts) {
    EXPECT_TRUE(LoginDetector::justLoggedIn(kNow - LoginDetector::kWindowMicros + 1, kNow));
}

} // namespace
