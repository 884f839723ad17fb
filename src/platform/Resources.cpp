/*
 * Finds the data directory from the running executable's own path, looks it up once per process,
 * and joins relative names onto it.
 */
#include "platform/Resources.hpp"

#include "platform/Paths.hpp"

#include <glib.h>

#include <filesystem>

namespace tav::resources {
namespace {

std::string locate() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable at /opt/a/bin/x leaves /opt/a before the subdirectory is added.
        const auto candidate = exe.parent_path().parent_path() / TAV_DATA_SUBDIR;
        if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    }
    return TAV_SOURCE_RESOURCES;
}

} // namespace

std::string directory() {
    static const std::string dir = locate();
    return dir;
}

std::string path(std::string_view relative) { return paths::join(directory(), relative); }

} // namespace tav::resources
