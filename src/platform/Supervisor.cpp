#include "platform/Supervisor.hpp"

#include "platform/CrashRestarts.hpp"
#include "platform/LaunchEnvironment.hpp"
#include "platform/ProgramClaim.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <fcntl.h>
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
// The program's end of the pipe it tells the quit through. The supervising process reads it only once the
// program has ended: what was written before a crash is still there, and nothing is watched meanwhile.
int quitNotice = -1;

constexpr int kPassedOn[] = {SIGTERM, SIGINT, SIGHUP};
// This process's own, whatever the launch set: a launcher that ignores SIGCHLD has the kernel reap the program,
// and the wait for it fails; one whose standard error is a closed pipe would end this process (and the program
// with it) at its first line.
const struct {
    int signal;
    void (*handler)(int);
} kOwn[] = {{SIGCHLD, SIG_DFL}, {SIGPIPE, SIG_IGN}};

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

// Desktop notes need the session bus, which needs libraries this process never set up: the program itself is
// run again, told to post the note, and waited for a bounded time.
void tellTheDesktop(char** environment, const char* body) {
    const pid_t teller = fork();
    if (teller == 0) {
        // The launch's environment, which the C library takes up only after this process's start.
        std::size_t count = 0;
        while (environment && environment[count])
            ++count;
        char** told = static_cast<char**>(std::calloc(count + 2, sizeof(char*)));
        char note[600];
        std::snprintf(note, sizeof note, "%s=%s", kCrashNoteVariable, body);
        if (!told) _exit(127);
        told[0] = note;
        for (std::size_t i = 0; i < count; ++i)
            told[i + 1] = environment[i];
        char name[] = "tavloren";
        char* const argv[] = {name, nullptr};
        // By its path, so it is listed under its own name; a binary replaced since runs from the old file.
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            execve(path, argv, told);
        }
        execve("/proc/self/exe", argv, told);
        _exit(127);
    }
    if (teller < 0) return;
    const timespec pause{0, 50'000'000};
    for (int i = 0; i < 200; ++i) {
        const pid_t ended = waitpid(teller, nullptr, WNOHANG);
        if (ended == teller || (ended < 0 && errno != EINTR)) return;
        nanosleep(&pause, nullptr);
    }
    say("the desktop note that it stopped was not posted in 10 s");
    kill(teller, SIGKILL);
    waitpid(teller, nullptr, 0);
}

bool setIn(char** environment, const char* name) {
    const char* value = launchValue(environment, name);
    return value && *value && std::strcmp(value, "0") != 0;
}

// Whether the program had begun to quit when it ended; the pipe is closed either way.
bool quitHadBegun(int notice) {
    if (notice < 0) return false;
    char byte = 0;
    ssize_t n = 0;
    do {
        n = read(notice, &byte, 1);
    } while (n < 0 && errno == EINTR);
    close(notice);
    return n > 0;
}

} // namespace

int crashesBeforeThisRun() { return crashesInARow; }

void tellQuitBegun() {
    static bool told = false;
    if (quitNotice < 0 || told) return;
    told = true;
    const char quitting = 'q';
    if (write(quitNotice, &quitting, 1) < 0) return;
}

void superviseFromHere(char** environment) {
    // The note's teller is no launch.
    if (launchValue(environment, kCrashNoteVariable)) return;
    openProgramClaim(environment);
    if (setIn(environment, kNoSupervisionVariable)) return;
    const bool stopBeforeRestart = setIn(environment, kStopBeforeRestartVariable);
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
    struct sigaction launchedOwn[std::size(kOwn)]{};
    for (std::size_t i = 0; i < std::size(kOwn); ++i) {
        struct sigaction own {};
        own.sa_handler = kOwn[i].handler;
        sigemptyset(&own.sa_mask);
        sigaction(kOwn[i].signal, &own, &launchedOwn[i]);
    }
    int status = 0;
    for (;;) {
        // Held until the child handles them itself and this process passes them on: none falls in between.
        sigset_t before;
        sigprocmask(SIG_BLOCK, &passed, &before);
        if (askedToEnd) endAs(status);
        crashesInARow = restarts.crashesInARow();
        // Non-blocking both ways: a program that tells the quit never waits on it, and the read after its end
        // finds what is there.
        int notice[2] = {-1, -1};
        if (pipe2(notice, O_CLOEXEC | O_NONBLOCK) != 0) notice[0] = notice[1] = -1;
        const pid_t pid = fork();
        if (pid == 0) {
            if (notice[0] >= 0) close(notice[0]);
            quitNotice = notice[1];
            // Gone with this process, as one process would be: a kill of it ends the program too.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != supervisor) raise(SIGKILL);
            for (std::size_t i = 0; i < std::size(kPassedOn); ++i)
                sigaction(kPassedOn[i], &launched[i], nullptr);
            for (std::size_t i = 0; i < std::size(kOwn); ++i)
                sigaction(kOwn[i].signal, &launchedOwn[i], nullptr);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            return;
        }
        if (notice[1] >= 0) close(notice[1]);
        if (pid < 0) {
            if (notice[0] >= 0) close(notice[0]);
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
        if (ended != pid) {
            say("the program's end could not be awaited; it is not started again");
            _exit(1);
        }
        const ProgramEnd end{WIFSIGNALED(status) ? WTERMSIG(status) : 0, steadySeconds() - started,
                             quitHadBegun(notice[0])};
        if (!restarts.restart(end, askedToEnd)) {
            // A launch waiting for the program to come back may start it itself now.
            releaseTheProgram();
            if (CrashRestarts::isCrash(end.signal) && (end.quitting || askedToEnd)) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "Tavloren crashed while quitting (signal %d, %s); it is not started again", end.signal,
                              strsignal(end.signal));
                say(line);
            } else if (CrashRestarts::isCrash(end.signal)) {
                const CrashRestarts::GiveUpWords words = restarts.giveUpWords();
                say(words.line);
                tellTheDesktop(environment, words.body);
            }
            endAs(status);
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "Tavloren ended by signal %d (%s) after %.1f s; it starts again (crash %d in a row)", end.signal,
                      strsignal(end.signal), end.ranSeconds, restarts.crashesInARow());
        say(line);
        if (stopBeforeRestart) raise(SIGSTOP);
    }
}

} // namespace tav
