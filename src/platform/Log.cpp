#include "platform/Log.hpp"

#include "platform/GOwned.hpp"
#include "platform/PrintableText.hpp"

#include <glib.h>

#include <string>

namespace tav::log {
namespace {

void emit(GLogLevelFlags level, std::string_view message) {
    // Passed as fields, never as a format string: messages may carry page text.
    const std::string text(message);
    const GLogField fields[] = {
        {"GLIB_DOMAIN", TAV_APP_ID, -1},
        {"MESSAGE", text.c_str(), -1},
    };
    g_log_structured_array(level, fields, G_N_ELEMENTS(fields));
}

} // namespace

void debug(std::string_view message) { emit(G_LOG_LEVEL_DEBUG, message); }
void info(std::string_view message) { emit(G_LOG_LEVEL_INFO, message); }
void warning(std::string_view message) { emit(G_LOG_LEVEL_WARNING, message); }
void critical(std::string_view message) { emit(G_LOG_LEVEL_CRITICAL, message); }

std::string address(std::string_view address) {
    const std::string text(address);
    std::string shown;
    if (const GUriBox uri(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr)); uri) {
        const GChars joined(g_uri_join(G_URI_FLAGS_ENCODED, g_uri_get_scheme(uri.get()), nullptr,
                                       g_uri_get_host(uri.get()), g_uri_get_port(uri.get()), g_uri_get_path(uri.get()),
                                       nullptr, nullptr));
        shown = joined ? joined.get() : "";
    } else {
        shown = text.substr(0, text.find_first_of("?#"));
    }
    // The host comes back decoded: a line break there would start a line of the sender's choosing.
    return printable::escaped(shown);
}

} // namespace tav::log
