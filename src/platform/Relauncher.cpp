/*
 * Rebuilds this process's command line from /proc and hands it to the spawner, which runs it after
 * this process has ended. The first entry is swapped for the resolved program file, and relaunch()
 * gives up when that entry is empty.
 */
#include "platform/Relauncher.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"

#include <glib.h>

#include <fstream>
#include <iterator>

namespace tav {

std::string Relauncher::programPath() {
    const GChars target(g_file_read_link("/proc/self/exe", nullptr));
    if (!target) return {};
    std::string path(target.get());
    // An upgrade replaced the file under us: the new one sits at the same path.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::vector<std::string> Relauncher::currentCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> argv;
    std::size_t start = 0;
    // Each argument ends in a NUL, so "a\0\0b\0" gives "a", "" and "b": empty arguments keep their
    // place and the last NUL adds none.
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        argv.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    std::string program = programPath();
    // An unreadable command line still leaves a slot for the program path, so the relaunch then
    // goes ahead without arguments.
    if (argv.empty()) argv.emplace_back();
    if (!program.empty()) argv[0] = program;
    return argv;
}

bool Relauncher::relaunch() {
    auto argv = currentCommandLine();
    if (argv.empty() || argv[0].empty() || !spawner_.spawnAfterExit(argv)) {
        log::warning("Relaunch: could not arrange the new instance");
        return false;
    }
    log::info("Relaunch: new instance waits for this one to end");
    return true;
}

} // namespace tav
