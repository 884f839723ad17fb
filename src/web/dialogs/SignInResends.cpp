#include "web/dialogs/SignInResends.hpp"

#include <gio/gio.h>

namespace tav {

namespace {

// The connection went away under the load: the request may never have reached the server. A refusal, a name
// that does not resolve or a cancel is no reason to ask the server again.
bool connectionLost(const std::string& errorDomain, int code) {
    return errorDomain == g_quark_to_string(G_IO_ERROR) &&
           (code == G_IO_ERROR_PARTIAL_INPUT || code == G_IO_ERROR_CONNECTION_CLOSED);
}

} // namespace

void SignInResends::answered(const std::string& address) { address_ = address; }

bool SignInResends::loadAgain(const std::string& address, const std::string& errorDomain, int code) {
    if (address_.empty() || address != address_ || !connectionLost(errorDomain, code)) return false;
    address_.clear();
    return true;
}

} // namespace tav
