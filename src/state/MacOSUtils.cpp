/*
 * Finds or creates the application folder and remembers its path. The first read runs prepare(),
 * which accepts an existing directory or makes one; failures end in a fatal StoreError carrying
 * the caller's source location.
 */
#include "state/MacOSUtils.hpp"

#include "platform/Localization.hpp"
#include "platform/Paths.hpp"
#include "state/StoreError.hpp"

#include <glib.h>

#include <cerrno>
#include <sys/stat.h>

namespace tav {

MacOSUtils& MacOSUtils::shared() {
    static MacOSUtils instance(paths::userDataDir());
    return instance;
}

MacOSUtils::MacOSUtils(std::string userDataDir) : userDataDir_(std::move(userDataDir)) {}

const std::string& MacOSUtils::applicationSupportDirectory(SourceLocation where) {
    // Only the caller that triggers the preparation has its location reported; later locations are
    // ignored.
    if (!directory_) directory_ = prepare(where);
    return *directory_;
}

std::string MacOSUtils::prepare(const SourceLocation& where) const {
    const std::string path = paths::join(userDataDir_, TAV_APP_ID);
    const std::string location = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
                                 std::to_string(where.column()) + ":applicationSupportDirectory";
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        // An existing directory is accepted with the permissions it has; 0700 applies only to
        // folders created below. A link to a directory passes too, since stat follows links.
        if (S_ISDIR(st.st_mode)) return path;
        StoreError(static_cast<int>(StoreError::ErrorCode::CDApplicationDirectoryMissing),
                   {.description = localized("Could not access the application data folder."),
                    .failureReason = localized("Found a file in its place."),
                    .recoverySuggestion = location})
            .fatal();
    }
    if (g_mkdir_with_parents(path.c_str(), 0700) != 0) {
        // Copied at once, because building the messages below may overwrite errno.
        const int number = errno;
        StoreError(260, {.description = "Could not create application documents directory at " + path + ".",
                         .failureReason = std::string("some permissions issues"),
                         .recoverySuggestion = location,
                         .underlying = SystemError::fromErrno(number, path)})
            .fatal();
    }
    return path;
}

} // namespace tav
