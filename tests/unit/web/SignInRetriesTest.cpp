// Whether a sign-in the engine gave up unanswered is asked again: a table of what happened in a row against the
// answers.
#include "web/dialogs/SignInRetries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tav;

namespace {

// "" stands for the user's answer to a sign-in; any other text for the engine giving up that address's.
struct RetryCase {
    const char* name;
    std::vector<std::string> events;
    std::vector<bool> askedAgain;
    int inARow;
};

class SignInRetryAnswers : public testing::TestWithParam<RetryCase> {};

TEST_P(SignInRetryAnswers, AskAgainButNotForEver) {
    SignInRetries retries;
    std::vector<bool> askedAgain;
    for (const std::string& event : GetParam().events) {
        if (event.empty())
            retries.answered();
        else
            askedAgain.push_back(retries.askAgain(event));
    }
    EXPECT_EQ(askedAgain, GetParam().askedAgain);
    EXPECT_EQ(retries.inARow(), GetParam().inARow);
}

const std::string a = "http://a/secret", b = "http://b/secret";

INSTANTIATE_TEST_SUITE_P(
    Cases, SignInRetryAnswers,
    testing::Values(RetryCase{"FirstGivenUp", {a}, {true}, 1},
                    RetryCase{"ThreeInARowThenLeft", {a, a, a, a, a}, {true, true, true, false, false}, 3},
                    // The user's answer shows the engine asks again after all.
                    RetryCase{"AnAnswerStartsTheCountOver",
                              {a, a, a, "", a, a, a, a},
                              {true, true, true, true, true, true, false},
                              3},
                    RetryCase{"AnotherAddressStartsTheCountOver", {a, a, a, b, a}, {true, true, true, true, true}, 1},
                    RetryCase{"AnswersAloneAskNothing", {"", ""}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
