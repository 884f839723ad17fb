// Whether the supervised program is started again: a table of its ends in a row against the answers, and what
// is said when it is not.
#include "platform/CrashRestarts.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

using namespace tav;

namespace {

struct End {
    int signal;
    double ranSeconds;
    bool askedToEnd = false;
    bool quitting = false;
};

struct RestartCase {
    const char* name;
    std::vector<End> ends;
    std::vector<bool> restarted;
    int crashesInARow;
    // Once it gives up after a crash: the line on standard error and the start of the desktop note's body.
    const char* line = "";
    const char* body = "";
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }

class CrashRestartAnswers : public testing::TestWithParam<RestartCase> {};

TEST_P(CrashRestartAnswers, OnlyCrashesAreStartedAgainAndNotForEver) {
    CrashRestarts restarts;
    std::vector<bool> restarted;
    for (const End& end : GetParam().ends)
        restarted.push_back(restarts.restart(ProgramEnd{end.signal, end.ranSeconds, end.quitting}, end.askedToEnd));
    EXPECT_EQ(restarted, GetParam().restarted);
    EXPECT_EQ(restarts.crashesInARow(), GetParam().crashesInARow);
    if (*GetParam().line) {
        const auto words = restarts.giveUpWords();
        EXPECT_STREQ(words.line, GetParam().line);
        EXPECT_TRUE(std::string(words.body).starts_with(GetParam().body)) << words.body;
        EXPECT_TRUE(std::string(words.body).ends_with("start tavloren in a terminal to read why.")) << words.body;
    }
}

constexpr double quick = 3, steady = CrashRestarts::kSteadySeconds;

INSTANTIATE_TEST_SUITE_P(
    Cases, CrashRestartAnswers,
    testing::Values(
        RestartCase{"QuitByItself", {{0, quick}}, {false}, 0},
        RestartCase{"EndedAsAsked", {{SIGTERM, quick}}, {false}, 0},
        // A signal asking it to end was passed on, and it crashed on the way out.
        RestartCase{"CrashedWhileEndingAsAsked", {{SIGSEGV, quick, true}}, {false}, 0},
        // It had begun to quit by itself (its menu, its index page) when it crashed.
        RestartCase{"CrashedWhileQuitting", {{SIGTRAP, quick, false, true}}, {false}, 0},
        // Someone's decision to end it, or the kernel's.
        RestartCase{"Killed", {{SIGKILL, quick}}, {false}, 0},
        // The engine's abort when a web process died in its first moments.
        RestartCase{"EngineAbort", {{SIGTRAP, quick}}, {true}, 1},
        RestartCase{"Aborted", {{SIGABRT, steady}}, {true}, 1},
        RestartCase{"CrashesSoonAfterEachStart",
                    {{SIGTRAP, quick},
                     {SIGSEGV, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick}},
                    {true, true, true, true, true, false},
                    6,
                    "Tavloren crashed 6 times in a row, each within 120 s of its "
                    "start; it is not started again",
                    "It crashed 6 times in a row, each time within 2 minutes of "
                    "starting, so it was not started again. Your workspaces are "
                    "kept: start Tavloren again from your applications."},
        // The row's first crash came after a steady run: only the others were
        // soon after their start.
        RestartCase{
            "ARowBegunAfterASteadyRun",
            {{SIGSEGV, 306}, {SIGTRAP, quick}, {SIGTRAP, quick}, {SIGTRAP, quick}, {SIGTRAP, quick}, {SIGTRAP, quick}},
            {true, true, true, true, true, false},
            6,
            "Tavloren crashed 6 times in a row, the first after 306 s and "
            "the next 5 each within 120 s of its start; it is not started "
            "again",
            "It crashed 6 times in a row, the last 5 within 2 minutes of "
            "starting, so it was not started again."},
        RestartCase{"ASteadyRunStartsTheCountOver",
                    {{SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, quick},
                     {SIGTRAP, steady}},
                    {true, true, true, true, true, true},
                    1}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
