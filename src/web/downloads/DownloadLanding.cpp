#include "web/downloads/DownloadLanding.hpp"

#include "platform/GOwned.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tav {

namespace {

constexpr std::size_t maxNameBytes = 255;
constexpr const char* uniquePart = ".XXXXXX.part";
// The engine writes into a file of its own named after the destination with this added, then renames it.
constexpr const char* engineEnding = ".wkdownload";

} // namespace

std::string DownloadLanding::temporaryTemplate(const std::string& targetName) {
    const std::size_t room =
        maxNameBytes - 1 - std::char_traits<char>::length(uniquePart) - std::char_traits<char>::length(engineEnding);
    std::size_t end = std::min(room, targetName.size());
    while (end > 0 && end < targetName.size() && (static_cast<unsigned char>(targetName[end]) & 0xC0) == 0x80)
        --end;
    return "." + targetName.substr(0, end) + uniquePart;
}

std::optional<DownloadLanding> DownloadLanding::reserve(const std::string& target, std::string& failure) {
    const GChars folder(g_path_get_dirname(target.c_str()));
    const GChars name(g_path_get_basename(target.c_str()));
    const GChars path(g_build_filename(folder.get(), temporaryTemplate(name.get()).c_str(), nullptr));
    // Made with the permissions any new file of the user's gets (the mode passes the umask).
    const int fd = g_mkstemp_full(path.get(), O_RDWR | O_CLOEXEC, 0666);
    std::optional<DownloadLanding> landing;
    if (fd < 0) {
        failure = g_strerror(errno);
    } else {
        close(fd);
        landing = DownloadLanding(target, path.get());
    }
    return landing;
}

std::optional<std::string> DownloadLanding::land() const {
    if (g_rename(temporary_.c_str(), target_.c_str()) == 0) return std::nullopt;
    std::string reason = g_strerror(errno);
    discard();
    return reason;
}

void DownloadLanding::discard() const { g_unlink(temporary_.c_str()); }

} // namespace tav
