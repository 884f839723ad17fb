#pragma once
// Whether a program that ended is started again: only after it crashed (ended by a fault signal), never after
// it quit by itself or was asked or made to end, nor after a crash once it had begun to quit, and not once it
// has crashed soon after each start too often in a row, so a fault that ends every start does not go round for
// ever. And what is said when it stays down.
#include <csignal>
#include <cstddef>

namespace tav {

struct ProgramEnd {
    // Ended by this signal; 0 when it exited by itself.
    int signal = 0;
    double ranSeconds = 0;
    // It had begun to quit: the user's quit stands, whatever ended it on the way.
    bool quitting = false;
};

class CrashRestarts {
  public:
    // A run this long counts as steady: a crash after it starts the count in a row over.
    static constexpr double kSteadySeconds = 120.0;
    static constexpr int kMostInARow = 5;

    // True: start it again. `askedToEnd`: a signal asking it to end was passed on to it.
    bool restart(const ProgramEnd& end, bool askedToEnd);
    // The crashes in a row so far, this one included.
    int crashesInARow() const { return inARow_; }

    // Said once it is not started again after a crash: a line for standard error, and the desktop note's
    // body, which also says what the user can do. Written into fixed buffers: the supervising process that
    // says them has nothing but the C library.
    struct GiveUpWords {
        char line[256];
        char body[512];
    };
    GiveUpWords giveUpWords() const;
    static constexpr const char* kGiveUpSummary = "Tavloren stopped after crashing repeatedly";

    static bool isCrash(int signal) {
        return signal == SIGSEGV || signal == SIGABRT || signal == SIGTRAP || signal == SIGBUS || signal == SIGFPE ||
               signal == SIGILL || signal == SIGSYS;
    }

  private:
    int inARow_ = 0;
    // How long the run that began the row lasted: a row may begin after a steady run.
    double firstRanSeconds_ = 0;
};

} // namespace tav
