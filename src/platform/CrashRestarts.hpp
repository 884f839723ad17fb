#pragma once
// Whether a program that ended is started again: only after it crashed (ended by a fault signal), never after
// it quit by itself or was asked or made to end, and not once it has crashed soon after each start too often in
// a row, so a fault that ends every start does not go round for ever.
#include <csignal>

namespace tav {

struct ProgramEnd {
    // Ended by this signal; 0 when it exited by itself.
    int signal = 0;
    double ranSeconds = 0;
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

    static bool isCrash(int signal) {
        return signal == SIGSEGV || signal == SIGABRT || signal == SIGTRAP || signal == SIGBUS || signal == SIGFPE ||
               signal == SIGILL || signal == SIGSYS;
    }

  private:
    int inARow_ = 0;
};

} // namespace tav
