#include "platform/ProcessSpawner.hpp"

#include "platform/Log.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {

namespace {

// Only async-signal-safe calls: the parent may have other threads (GLib, WebKit).
[[noreturn]] void runWaiter(int readEnd, char* const* argv) {
    // A second fork detaches the waiter from us, so we never have to reap it.
    if (fork() != 0) _exit(0);
    setsid();
    signal(SIGHUP, SIG_IGN);
    char byte;
    for (;;) {
        ssize_t n = read(readEnd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    // The session bus may not yet have seen our name go; a new instance that found it would hand over and quit.
    struct timespec pause = {1, 0};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
#endif
    {
        for (int fd = 3; fd < 65536; ++fd)
            close(fd);
    }
    execv(argv[0], argv);
    _exit(127);
}

} // namespace

bool AfterExitSpawner::spawnAfterExit(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int fds[2];
    // The writing end must not leak into other children, or the waiter would wait for them too.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        log::warning(std::string("Relaunch: no pipe: ") + std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        log::warning(std::string("Relaunch: fork failed: ") + std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[1]);
        runWaiter(fds[0], args.data());
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // fds[1] stays open on purpose until this process ends.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tav
