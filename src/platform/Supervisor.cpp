#include "platform/Supervisor.hpp"

#include "platform/CrashRestarts.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace tav {

namespace {

int crashesInARow = 0;
volatile sig_atomic_t child = 0;
volatile sig_atomic_t askedToEnd = 0;

constexpr int kPassedOn[] = {SIGTERM, SIGINT, SIGHUP};

void passOn(int signal) {
    askedToEnd = 1;
    if (child > 0) kill(child, signal);
}

double steadySeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// GLib is not set up in this process: a line on standard error, as the program's own lines go.
void say(const char* line) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, "tavloren (supervising %d): %s\n", int(getpid()), line);
    if (n > 0 && write(STDERR_FILENO, text, std::min<std::size_t>(std::size_t(n), sizeof text - 1)) < 0) return;
}

// Ends as the program ended, so whoever launched it sees the same.
[[noreturn]] void endAs(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // The program's own core, if any, is the one worth keeping.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

} // namespace

int crashesBeforeThisRun() { return crashesInARow; }

void superviseFromHere() {
    const pid_t supervisor = getpid();
    CrashRestarts restarts;
    sigset_t passed;
    sigemptyset(&passed);
    // What the launch set for them, for the program to start with.
    struct sigaction launched[std::size(kPassedOn)]{};
    for (std::size_t i = 0; i < std::size(kPassedOn); ++i) {
        sigaddset(&passed, kPassedOn[i]);
        sigaction(kPassedOn[i], nullptr, &launched[i]);
    }
    int status = 0;
    for (;;) {
        // Held until the child handles them itself and this process passes them on: none falls in between.
        sigset_t before;
        sigprocmask(SIG_BLOCK, &passed, &before);
        if (askedToEnd) endAs(status);
        crashesInARow = restarts.crashesInARow();
        const pid_t pid = fork();
        if (pid == 0) {
            // Gone with this process, as one process would be: a kill of it ends the program too.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != supervisor) raise(SIGKILL);
            for (std::size_t i = 0; i < std::size(kPassedOn); ++i)
                sigaction(kPassedOn[i], &launched[i], nullptr);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            return;
        }
        if (pid < 0) {
            sigprocmask(SIG_SETMASK, &before, nullptr);
            say("no process to run the program in: it runs here, and nothing starts it again after a crash");
            return;
        }
        child = pid;
        struct sigaction action {};
        action.sa_handler = passOn;
        sigemptyset(&action.sa_mask);
        for (const int signal : kPassedOn)
            sigaction(signal, &action, nullptr);
        sigprocmask(SIG_SETMASK, &before, nullptr);

        const double started = steadySeconds();
        pid_t ended = -1;
        do {
            ended = waitpid(pid, &status, 0);
        } while (ended < 0 && errno == EINTR);
        child = 0;
        if (ended != pid) _exit(1);
        const ProgramEnd end{WIFSIGNALED(status) ? WTERMSIG(status) : 0, steadySeconds() - started};
        char line[256];
        if (!restarts.restart(end, askedToEnd)) {
            if (!askedToEnd && CrashRestarts::isCrash(end.signal)) {
                std::snprintf(line, sizeof line,
                              "Tavloren crashed %d times in a row, each soon after it started; "
                              "it is not started again",
                              restarts.crashesInARow());
                say(line);
            }
            endAs(status);
        }
        std::snprintf(line, sizeof line,
                      "Tavloren ended by signal %d (%s) after %.1f s; it starts again (crash %d in a row)", end.signal,
                      strsignal(end.signal), end.ranSeconds, restarts.crashesInARow());
        say(line);
    }
}

} // namespace tav
