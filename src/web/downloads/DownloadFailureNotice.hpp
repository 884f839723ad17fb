#pragma once
// Tells the user that a download did not reach its file: one desktop notification naming the file and the
// reason, and a log line that keeps the address's query (where tokens travel) to itself.
#include "platform/Notifier.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

class DownloadFailureNotice {
  public:
    explicit DownloadFailureNotice(Notifier& notifier) : notifier_(notifier) {}

    void tell(const std::string& address, const std::string& path, const std::string& reason);

    // The address as the log shows it: no user information, query or fragment; a data address only up to
    // its content.
    static std::string addressForLog(const std::string& address);
    // What the notification says.
    static DesktopNotification notification(const std::string& path, const std::string& reason);
    // Why a download that ended without an error is not whole: fewer bytes came than its response announced
    // (none announced is 0). A server that closes the connection early ends the body cleanly, so nothing
    // else tells.
    static std::optional<std::string> endedEarly(std::uint64_t announced, std::uint64_t received);

  private:
    Notifier& notifier_;
};

} // namespace tav
