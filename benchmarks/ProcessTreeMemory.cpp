/*
 * Works out how much memory a process tree holds by reading /proc, and ends such a tree. The
 * measurement first collects the pids, then takes the PSS and the mapped ranges of each from
 * smaps, and uses those ranges to find the matching entries in pagemap. Frame numbers from all the
 * processes go into one set, which is what makes a shared page count once. Nothing is frozen
 * meanwhile, so a process can vanish between two reads; the readers then yield empty or -1 results
 * instead of failing.
 */
#include "ProcessTreeMemory.hpp"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

namespace tav::bench {

namespace {

constexpr std::uint64_t presentBit = 1ULL << 63;
constexpr std::uint64_t swappedBit = 1ULL << 62;
constexpr std::uint64_t frameMask = (1ULL << 55) - 1;

struct Mapping {
    std::uint64_t start = 0, end = 0;
    bool touched = false;
};

// Each mapping with its range, and the PSS summed over them. Mappings with nothing resident or swapped are
// skipped later: the engine reserves tens of GB of address space it never touches.
std::vector<Mapping> readSmaps(pid_t pid, std::uint64_t& pssKiB) {
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long long start = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        // A range line such as "1000-3000 r-xp 0 08:01" has its first space before its first
        // colon; a field line such as "Rss: 4 kB" has the colon first.
        if (line.find(':') > line.find(' ') && (head >> std::hex >> start >> dash >> end) && dash == '-') {
            mappings.push_back({start, end, false});
            continue;
        }
        if (mappings.empty()) continue;
        std::istringstream field(line);
        std::string key;
        std::uint64_t kib = 0;
        field >> key >> kib;
        // Added to, not set, so the caller can carry one total across processes.
        if (key == "Pss:") pssKiB += kib;
        if ((key == "Rss:" || key == "Swap:") && kib > 0) mappings.back().touched = true;
    }
    return mappings;
}

} // namespace

pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces and parentheses; the fields after its last ')' are plain.
    const auto close = line.rfind(')');
    // For "42 (a) b) S 7" the rest is "S 7", giving 7. A process that is gone leaves an empty line
    // and ends here.
    if (close == std::string::npos || close + 2 > line.size()) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = -1;
    rest >> state >> ppid;
    return ppid;
}

std::vector<pid_t> processTree(pid_t root) {
    std::map<pid_t, pid_t> parents;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            // Names that are not numbers, such as "self", become 0 and are dropped.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid > 0) parents[pid] = parentOf(pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    std::unordered_set<pid_t> seen{root};
    // Repeats until a pass adds nothing, since the map is in pid order and a child can have a
    // lower pid than its parent.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto [pid, parent] : parents)
            if (seen.count(parent) && seen.insert(pid).second) {
                tree.push_back(pid);
                grew = true;
            }
    }
    return tree;
}

ProcessTreeMemory ProcessTreeMemory::of(pid_t root) {
    ProcessTreeMemory memory;
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::unordered_set<std::uint64_t> frames, swapSlots;
    std::uint64_t pssKiB = 0;
    std::vector<std::uint64_t> entries;
    for (pid_t pid : processTree(root)) {
        const auto mappings = readSmaps(pid, pssKiB);
        const int pagemap = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
        if (pagemap < 0) continue;
        ++memory.processes;
        for (const auto& mapping : mappings) {
            if (!mapping.touched) continue;
            const std::uint64_t pages = (mapping.end - mapping.start) / pageSize;
            entries.resize(pages);
            const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
            // Pagemap holds one 8-byte entry per virtual page: with 4096-byte pages, start 0x10000
            // is page 16, read at offset 128.
            if (pread(pagemap, entries.data(), bytes, mapping.start / pageSize * sizeof(std::uint64_t)) != bytes) {
                ++memory.unreadable;
                continue;
            }
            bool hidden = false;
            for (std::uint64_t entry : entries) {
                if (entry & presentBit) {
                    // Without the right to see frames the kernel reports frame 0 for every present page.
                    hidden |= (entry & frameMask) == 0;
                    frames.insert(entry & frameMask);
                } else if (entry & swappedBit) {
                    // Kept apart from the frames because a swap slot and a frame can have the same
                    // number.
                    swapSlots.insert(entry & frameMask);
                }
            }
            if (hidden) ++memory.unreadable;
        }
        close(pagemap);
    }
    memory.resident = (frames.size() + swapSlots.size()) * static_cast<std::uint64_t>(pageSize);
    memory.pss = pssKiB * 1024;
    return memory;
}

std::string ProcessTreeMemory::summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "%3d processes  resident %7.1f MB  PSS %7.1f MB%s", processes,
                  resident / 1048576.0, pss / 1048576.0, unreadable ? "  (some pages unreadable)" : "");
    return line;
}

bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    // A zombie still has a stat entry, so its state letter must be checked too.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

void stopTree(pid_t child, double seconds) {
    constexpr useconds_t step = 25000;
    const int steps = int(seconds * 1e6 / step);
    // Taken before the signal: once the child dies its children get another parent and could no
    // longer be found.
    const std::vector<pid_t> tree = processTree(child);
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < steps && waitpid(child, &status, WNOHANG) == 0; ++i)
        usleep(step);
    // If the loop already reaped the child this returns -1, so SIGKILL goes only to one still
    // running.
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    // The descendants are only waited for, not signalled; at 2 seconds that is at most 80 polls.
    for (int i = 0; i < steps; ++i) {
        bool left = false;
        for (pid_t each : tree)
            left = left || running(each);
        if (!left) break;
        usleep(step);
    }
}

} // namespace tav::bench
