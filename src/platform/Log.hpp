#pragma once
// Plain-text log lines to the system log (the journal when present, else stderr), under the app's domain.
#include <string>
#include <string_view>

namespace tav::log {

void debug(std::string_view message);
void info(std::string_view message);
void warning(std::string_view message);
void critical(std::string_view message);

// An address as a log line may show it: no user information, query or fragment, where tokens travel.
std::string address(std::string_view address);

} // namespace tav::log
