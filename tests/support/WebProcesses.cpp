#include "support/WebProcesses.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tav::test {

std::set<int> webProcessesOf(pid_t parent) {
    std::set<int> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name may hold spaces and parentheses; it ends at the last ')'.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parentID = 0;
        rest >> state >> parentID;
        if (parentID == parent && state != 'Z' && name.starts_with("WebKitWebProc")) found.insert(pid);
    }
    closedir(proc);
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
    return uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

} // namespace tav::test
