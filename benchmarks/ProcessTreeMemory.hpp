#pragma once
// Memory of a process and all its descendants. `resident` counts each physical page once however many
// processes of the tree map it (read from /proc/PID/pagemap, which shows frame numbers to root only), so
// libraries shared with programs outside the tree neither add nor subtract. `pss` is the kernel's
// proportional figure, for comparison with older measurements.
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tav::bench {

class ProcessTreeMemory {
  public:
    // Measures `root` and its descendants as they are now.
    static ProcessTreeMemory of(pid_t root);

    // Distinct physical pages plus distinct swapped pages, in bytes.
    std::uint64_t resident = 0;
    std::uint64_t pss = 0;
    int processes = 0;
    // Mappings whose frames could not be read (not root, or a process that ended meanwhile).
    int unreadable = 0;

    std::string summary() const;
};

// The parent of `pid`; -1 when it is gone.
pid_t parentOf(pid_t pid);

// `root` and the processes descended from it, root first.
std::vector<pid_t> processTree(pid_t root);

// Whether `pid` is alive and not a zombie waiting to be reaped.
bool running(pid_t pid);

// Ends a child of this process: SIGTERM, up to `seconds` for it to exit, then SIGKILL; then up to `seconds` more
// for the rest of its tree (web and network processes) to go, so the next run does not share the machine with it.
void stopTree(pid_t child, double seconds);

} // namespace tav::bench
