/*
 * Works out the user's folders from the environment, vets names meant to become folders, and
 * deletes trees. An XDG variable counts only when it holds an absolute path; otherwise the folder
 * is placed under home. The program's own folders are joined below the config folder.
 */
#include "platform/Paths.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::paths {
namespace {

std::string homeDir() {
    const char* home = g_getenv("HOME");
    return (home && *home) ? home : g_get_home_dir();
}

std::string xdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = g_getenv(variable);
    // The XDG base directory rules ignore relative values.
    if (value && *value && g_path_is_absolute(value)) return value;
    return join(homeDir(), fallbackUnderHome);
}

} // namespace

// Both "/a" and "/a/" joined with "b" give "/a/b"; an empty first part adds no slash, so the
// result stays relative.
std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string userConfigDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }
std::string userDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::string userCacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }
std::string appConfigDir() { return join(userConfigDir(), TAV_APP_ID); }
std::string defaultsDir() { return join(appConfigDir(), "defaults"); }

bool isSafePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool removeTree(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0 || errno == ENOENT;
    // nftw passes no user data to its callback, so failure travels through a static, one per
    // thread and reset on each call.
    static thread_local bool failed;
    failed = false;
    auto visit = [](const char* item, const struct stat*, int type, struct FTW*) -> int {
        const int rc = (type == FTW_DP) ? rmdir(item) : unlink(item);
        if (rc != 0 && errno != ENOENT) failed = true;
        // Zero keeps the walk going after a failure, so the rest is still removed.
        return 0;
    };
    // FTW_DEPTH visits contents before their folder, as rmdir needs it empty.
    if (nftw(path.c_str(), visit, 16, FTW_DEPTH | FTW_PHYS) != 0) return false;
    return !failed;
}

} // namespace tav::paths
