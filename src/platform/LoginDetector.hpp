#pragma once
// Tells a start at login: the login session began less than 90 seconds ago. The session's start comes from
// logind (the session of this process, else the user's display session), else from the user's latest login
// record in utmpx. No subprocess, no parsing of localised dates.
#include <cstdint>
#include <optional>

namespace tav {

class LoginDetector {
  public:
    static constexpr std::int64_t kWindowMicros = 90'000'000;
    // Each logind call waits at most this long: start-up runs meanwhile.
    static constexpr int kCallTimeoutMillis = 500;

    // 0 <= now - login < 90 s; no login time, or one in the future, answers false.
    static bool justLoggedIn(std::optional<std::int64_t> loginMicros, std::int64_t nowMicros);
    // Microseconds since 1970.
    static std::optional<std::int64_t> sessionStartMicros();
    static bool isJustLoggedIn();
};

} // namespace tav
