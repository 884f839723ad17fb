#include "platform/Log.hpp"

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

} // namespace tav::log
