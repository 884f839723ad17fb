/*
 * Reports one failed download twice: the log gets the full path and a shortened address, the
 * notification only the file's base name.
 */
#include "web/downloads/DownloadFailureNotice.hpp"

#include "platform/GOwned.hpp"

#include "platform/Localization.hpp"
#include "platform/Log.hpp"

#include <glib.h>

namespace tav {

std::string DownloadFailureNotice::addressForLog(const std::string& address) {
    // The scheme is matched in any case. For example, "data:text/plain,hello" is logged as
    // "data:text/plain,…".
    if (g_ascii_strncasecmp(address.c_str(), "data:", 5) == 0) return address.substr(0, address.find(',')) + ",…";
    return log::address(address);
}

DesktopNotification DownloadFailureNotice::notification(const std::string& path, const std::string& reason) {
    const GChars name(g_path_get_basename(path.c_str()));
    DesktopNotification notice;
    notice.identifier = "downloadFailed";
    notice.title = localized("Download failed");
    notice.body = localized("This file was not saved:") + "\n" + name.get() + "\n(" + reason + ")";
    return notice;
}

std::optional<std::string> DownloadFailureNotice::endedEarly(std::uint64_t announced, std::uint64_t received) {
    // With 0 announced this holds for any count, so an unknown size is never reported. With 1000
    // announced and 400 received, the reason ends in "400 / 1000 bytes", before translation.
    if (received >= announced) return std::nullopt;
    return localized("the server ended the download early") + ": " + std::to_string(received) + " / " +
           std::to_string(announced) + " " + localized("bytes");
}

void DownloadFailureNotice::tell(const std::string& address, const std::string& path, const std::string& reason) {
    log::warning("download of " + addressForLog(address) + " to " + path + " failed: " + reason);
    notifier_.deliver(notification(path, reason));
}

} // namespace tav
