#pragma once
// Whether a load that failed right after the user answered its sign-in is loaded once more. The connection that
// carried the server's refusal can close while the sign-in is up; the engine then loses the answered load with
// that connection ("connection terminated") instead of sending it on a new one. The engine keeps the answer, so
// the second load goes through signed in; a server that loses every connection still ends in the failure, and
// only a new answer allows another load.
#include <string>

namespace tav {

class SignInResends {
  public:
    // The user answered a sign-in of the address with credentials.
    void answered(const std::string& address);
    // A page was shown: the answer was used.
    void pageShown() { address_.clear(); }
    // A load of the address failed before anything of it showed: true = load it again now.
    bool loadAgain(const std::string& address, const std::string& errorDomain, int code);

  private:
    // The address whose answer has not been used yet; empty when none.
    std::string address_;
};

} // namespace tav
