#include "platform/CrashRestarts.hpp"

#include <cstdio>
#include <cstring>

namespace tav {

bool CrashRestarts::restart(const ProgramEnd& end, bool askedToEnd) {
    if (askedToEnd || end.quitting || !isCrash(end.signal)) return false;
    if (end.ranSeconds >= kSteadySeconds || inARow_ == 0) {
        firstRanSeconds_ = end.ranSeconds;
        inARow_ = 1;
    } else {
        ++inARow_;
    }
    return inARow_ <= kMostInARow;
}

CrashRestarts::GiveUpWords CrashRestarts::giveUpWords() const {
    GiveUpWords words{};
    const int minutes = int(kSteadySeconds / 60);
    if (firstRanSeconds_ < kSteadySeconds) {
        std::snprintf(words.line, sizeof words.line,
                      "Tavloren crashed %d times in a row, each within %.0f s of its start; it is not started again",
                      inARow_, kSteadySeconds);
        std::snprintf(words.body, sizeof words.body,
                      "It crashed %d times in a row, each time within %d minutes of starting, so it was not "
                      "started again.",
                      inARow_, minutes);
    } else {
        std::snprintf(words.line, sizeof words.line,
                      "Tavloren crashed %d times in a row, the first after %.0f s and the next %d each within %.0f s "
                      "of its start; it is not started again",
                      inARow_, firstRanSeconds_, inARow_ - 1, kSteadySeconds);
        std::snprintf(words.body, sizeof words.body,
                      "It crashed %d times in a row, the last %d within %d minutes of starting, so it was not "
                      "started again.",
                      inARow_, inARow_ - 1, minutes);
    }
    const std::size_t said = std::strlen(words.body);
    std::snprintf(words.body + said, sizeof words.body - said,
                  " Your workspaces are kept: start Tavloren again from your applications. If it keeps crashing, "
                  "start tavloren in a terminal to read why.");
    return words;
}

} // namespace tav
