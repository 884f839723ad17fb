// Whether a load that failed after a sign-in was answered is loaded once more: a table of what happened in order
// against the loads asked again.
#include "web/dialogs/SignInResends.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <string>
#include <vector>

using namespace tav;

namespace {

// The domain and code default to a connection lost in mid-transfer, so a failure given only an
// address is one that may be loaded again. Answers and shown pages leave both fields unread.
struct Event {
    enum Kind { answer, shown, failure } kind;
    std::string address;
    std::string domain = g_quark_to_string(G_IO_ERROR);
    int code = G_IO_ERROR_PARTIAL_INPUT;
};

// The expected list has one entry for each failure, not for each event, since only a failure asks
// whether to load again.
struct ResendCase {
    const char* name;
    std::vector<Event> events;
    std::vector<bool> loadedAgain;
};

class SignInResendAnswers : public testing::TestWithParam<ResendCase> {};

// One object takes all events of a case in order, so what an earlier event left behind decides the
// later answers.
TEST_P(SignInResendAnswers, OnceAfterEachAnswer) {
    SignInResends resends;
    std::vector<bool> loadedAgain;
    for (const Event& event : GetParam().events) {
        switch (event.kind) {
        case Event::answer:
            resends.answered(event.address);
            break;
        case Event::shown:
            resends.pageShown();
            break;
        case Event::failure:
            loadedAgain.push_back(resends.loadAgain(event.address, event.domain, event.code));
            break;
        }
    }
    EXPECT_EQ(loadedAgain, GetParam().loadedAgain);
}

const std::string a = "http://a/secret", b = "http://b/secret";
const Event answerA{Event::answer, a}, shown{Event::shown, ""}, lostA{Event::failure, a};
// Differs from lostA only in its code, to show that both ways of losing a connection count.
const Event closedA{Event::failure, a, g_quark_to_string(G_IO_ERROR), G_IO_ERROR_CONNECTION_CLOSED};

// A failure that does not qualify must not use up the answer: after b fails, or after a time-out,
// the next lost connection of a is still loaded again. The row with the WebKit domain reuses the
// GIO code number on purpose, because a code means something only together with its domain.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInResendAnswers,
    testing::Values(ResendCase{"TerminatedAfterTheAnswer", {answerA, lostA}, {true}},
                    ResendCase{"ClosedAfterTheAnswer", {answerA, closedA}, {true}},
                    // A server that loses every connection ends in the failure.
                    ResendCase{"OnlyOncePerAnswer", {answerA, lostA, lostA, lostA}, {true, false, false}},
                    ResendCase{"ANewAnswerAllowsAnotherLoad", {answerA, lostA, answerA, lostA}, {true, true}},
                    ResendCase{"NoAnswerNoLoad", {lostA}, {false}},
                    ResendCase{"AnotherAddressIsNotLoaded", {answerA, {Event::failure, b}, lostA}, {false, true}},
                    ResendCase{"AShownPageUsedTheAnswer", {answerA, shown, lostA}, {false}},
                    ResendCase{
                        "TimedOutIsNoLostConnection",
                        {answerA, {Event::failure, a, g_quark_to_string(G_IO_ERROR), G_IO_ERROR_TIMED_OUT}, lostA},
                        {false, true}},
                    ResendCase{"AnotherDomainIsNoLostConnection",
                               {answerA, {Event::failure, a, "WebKitNetworkError", G_IO_ERROR_PARTIAL_INPUT}},
                               {false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
