// Whether the supervised program is started again: a table of its ends in a row against the answers.
#include "platform/CrashRestarts.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace tav;

namespace {

struct End {
    int signal;
    double ranSeconds;
    bool askedToEnd = false;
};

struct RestartCase {
    const char* name;
    std::vector<End> ends;
    std::vector<bool> restarted;
    int crashesInARow;
};

class CrashRestartAnswers : public testing::TestWithParam<RestartCase> {};

TEST_P(CrashRestartAnswers, OnlyCrashesAreStartedAgainAndNotForEver) {
    CrashRestarts restarts;
    std::vector<bool> restarted;
    for (const End& end : GetParam().ends)
        restarted.push_back(restarts.restart(ProgramEnd{end.signal, end.ranSeconds}, end.askedToEnd));
    EXPECT_EQ(restarted, GetParam().restarted);
    EXPECT_EQ(restarts.crashesInARow(), GetParam().crashesInARow);
}

constexpr double quick = 3, steady = CrashRestarts::kSteadySeconds;

INSTANTIATE_TEST_SUITE_P(Cases, CrashRestartAnswers,
                         testing::Values(RestartCase{"QuitByItself", {{0, quick}}, {false}, 0},
                                         RestartCase{"EndedAsAsked", {{SIGTERM, quick}}, {false}, 0},
                                         // A signal asking it to end was passed on, and it crashed on the way out.
                                         RestartCase{"CrashedWhileEndingAsAsked", {{SIGSEGV, quick, true}}, {false}, 0},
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
                                                     6},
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
