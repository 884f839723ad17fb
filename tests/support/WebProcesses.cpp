/*
 * Reads the kernel's text files under /proc to find web content processes below a given process
 * and to tell how old a process is. The search first records the parent of each process and then
 * climbs from the web processes towards the ancestor, so it also finds those started through a
 * helper in between.
 */
#include "support/WebProcesses.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tav::test {

std::set<int> webProcessesOf(pid_t ancestor) {
    struct Process {
        int parent = 0;
        bool web = false;
    };
    std::map<int, Process> processes;
    DIR* proc = opendir("/proc");
    if (!proc) return {};
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        // Entries such as "self" turn into 0 and are skipped; process folders are named by their
        // number.
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name may hold spaces and parentheses; it ends at the last ')'.
        const auto open = line.find('('), close = line.rfind(')');
        // A process that ended since the folder was listed leaves an empty line and is passed over
        // here.
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        // Skips the ')' and the space after it: "42 (a b) S 7" yields state S and parent 7.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parentID = 0;
        rest >> state >> parentID;
        // The kernel keeps at most 15 characters of a name, so a prefix is compared rather than
        // the full program name.
        processes[pid] = {parentID, state != 'Z' && name.starts_with("WebKitWebProc")};
    }
    closedir(proc);
    std::set<int> found;
    // Needs the finished map, as a parent may be listed after its child.
    for (const auto& [pid, process] : processes) {
        if (!process.web) continue;
        // Up the parents: the walk ends at the process without a parent listed.
        for (auto up = processes.find(process.parent); up != processes.end(); up = processes.find(up->second.parent))
            if (up->first == ancestor) {
                found.insert(pid);
                break;
            }
    }
    return found;
}

double secondsSinceStart(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // The start time is the 22nd field, the 20th after the name.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 0; i < 20 && rest >> field; ++i) {
    }
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    // The field counts clock ticks since boot: 5000 at 100 ticks a second is 50 s, so an uptime of
    // 80 s gives an age of 30 s.
    return uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

} // namespace tav::test
