#include "web/policy/GioExternalOpener.hpp"

#include "platform/GOwned.hpp"

#include "platform/Log.hpp"
#include "platform/PrintableText.hpp"
#include "web/engine/SecurityOrigin.hpp"

#include <gio/gio.h>

namespace tav {

void GioExternalOpener::open(const std::string& uri, bool byUserClick) {
    // The address becomes an argument of another program: nothing in it may split or end that argument.
    if (printable::hasControlOrSpace(uri) || !g_utf8_validate(uri.c_str(), static_cast<gssize>(uri.size()), nullptr)) {
        log::warning("not opened, not a plain address: " + log::address(uri));
        return;
    }
    const auto scheme = addressScheme(uri);
    const bool web = scheme == "http" || scheme == "https";
    // A file address from the user's click goes to the browser too, never to the file type's handler.
    if (web || (scheme == "file" && byUserClick)) {
        const auto browser = GRef<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme("https"));
        if (!browser) {
            log::warning("no default browser to open " + log::address(uri));
            return;
        }
        GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
        GError* failure = nullptr;
        const bool launched = g_app_info_launch_uris(browser.get(), &uris, nullptr, &failure);
        const GErrorBox error(failure);
        if (!launched) log::warning("could not open " + log::address(uri) + ": " + (error ? error->message : ""));
        return;
    }
    if (!byUserClick) {
        log::info("page asked to open " + log::address(uri) + " without a click; ignored");
        return;
    }
    GError* failure = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure);
    const GErrorBox error(failure);
    if (!launched) log::warning("could not open " + log::address(uri) + ": " + (error ? error->message : ""));
}

} // namespace tav
