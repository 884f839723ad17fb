#include "platform/ProgramClaim.hpp"

#include "platform/LaunchEnvironment.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

namespace {

// Inherited by the program from the supervising process: one open file, whose lock either of them holds.
int claimFile = -1;

bool absolute(const char* path) { return path && path[0] == '/'; }

} // namespace

void openProgramClaim(char** environment) {
    // Where GLib keeps a user's runtime files, and where it falls back to without them.
    char folder[4096];
    const char* runtime = launchValue(environment, "XDG_RUNTIME_DIR");
    const char* cache = launchValue(environment, "XDG_CACHE_HOME");
    const char* home = launchValue(environment, "HOME");
    int n = -1;
    if (absolute(runtime)) {
        n = std::snprintf(folder, sizeof folder, "%s", runtime);
    } else if (absolute(cache)) {
        n = std::snprintf(folder, sizeof folder, "%s", cache);
    } else if (absolute(home)) {
        n = std::snprintf(folder, sizeof folder, "%s/.cache", home);
    }
    if (n <= 0 || std::size_t(n) >= sizeof folder) return;
    mkdir(folder, 0700);
    // One program per session bus: a second session of the same user, or a private bus, claims apart.
    const char* bus = launchValue(environment, "DBUS_SESSION_BUS_ADDRESS");
    std::uint64_t hash = 14695981039346656037ull;
    for (const char* c = bus ? bus : ""; *c; ++c)
        hash = (hash ^ std::uint8_t(*c)) * 1099511628211ull;
    char path[4200];
    n = std::snprintf(path, sizeof path, "%s/%s-%016" PRIx64 ".claim", folder, TAV_APP_ID, hash);
    if (n <= 0 || std::size_t(n) >= sizeof path) return;
    claimFile = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool claimTheProgram() {
    if (claimFile < 0) return true;
    int result = 0;
    do {
        result = flock(claimFile, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // A file system without locks claims nothing.
    return result == 0 || errno != EWOULDBLOCK;
}

void releaseTheProgram() {
    if (claimFile >= 0) flock(claimFile, LOCK_UN);
}

} // namespace tav
