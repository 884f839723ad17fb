/*
 * Copies GLib log messages into a list while a LogCapture object lives, and still passes them on
 * to the default writer. The list is shared by the whole process under one mutex, so captures must
 * not overlap: a second one empties the list, and whichever ends first stops the recording.
 */
#include "support/LogCapture.hpp"

#include <glib.h>

#include <mutex>
#include <optional>

namespace tav::test {
namespace {

std::mutex mutex;
std::optional<std::vector<std::string>> capturing;
bool installed = false;

GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    {
        std::lock_guard lock(mutex);
        if (capturing) {
            for (gsize i = 0; i < count; ++i) {
                if (g_str_equal(fields[i].key, "MESSAGE")) {
                    const auto* text = static_cast<const char*>(fields[i].value);
                    // A negative length marks a null-terminated string; otherwise the text may
                    // lack a terminator and the length counts.
                    capturing->emplace_back(fields[i].length < 0 ? std::string(text)
                                                                 : std::string(text, fields[i].length));
                }
            }
        }
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

} // namespace

LogCapture::LogCapture() {
    std::lock_guard lock(mutex);
    capturing.emplace();
    // GLib allows the writer to be set only once per program, so it stays installed and capturing
    // switches the recording.
    if (!installed) g_log_set_writer_func(write, nullptr, nullptr);
    installed = true;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(mutex);
    capturing.reset();
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex);
    return capturing ? *capturing : std::vector<std::string>{};
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& line : lines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

} // namespace tav::test
