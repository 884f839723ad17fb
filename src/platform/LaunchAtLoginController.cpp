/*
 * Manages the program's desktop entry in the autostart folder and reports changes to it through a
 * GIO file monitor. The answer to whether it starts at login is read from disk each time, so edits
 * by other tools count at once and setLaunchAtLogin acts only on a real difference.
 * quoteExecArgument writes the program path into the Exec value, and execProgram undoes that
 * quoting so the two paths can be compared.
 */
#include "platform/LaunchAtLoginController.hpp"

#include "platform/GOwned.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/Relauncher.hpp"

#include <glib/gstdio.h>

#include <cerrno>

namespace tav {

namespace {
constexpr const char* kGroup = "Desktop Entry";
}

LaunchAtLoginController::LaunchAtLoginController()
    : LaunchAtLoginController(paths::join(paths::userConfigDir(), "autostart"), Relauncher::programPath()) {}

LaunchAtLoginController::LaunchAtLoginController(std::string autostartDirectory, std::string programPath)
    : directory_(std::move(autostartDirectory)),
      programPath_(std::move(programPath)),
      filePath_(paths::join(directory_, kFileName)) {}

// The signal carries a raw pointer to this object, so it is disconnected before the members go.
LaunchAtLoginController::~LaunchAtLoginController() {
    if (monitor_) {
        g_signal_handlers_disconnect_by_data(monitor_.get(), this);
        g_file_monitor_cancel(monitor_.get());
    }
}

// Backslashes guard what stays special inside double quotes, and a percent sign is doubled because
// a single one starts a field code: /opt/a b% becomes "/opt/a b%%".
std::string LaunchAtLoginController::quoteExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::string> LaunchAtLoginController::execProgram(const std::string& exec) {
    gint argc = 0;
    GStrvBox argv;
    // The shell parser removes quotes and backslashes; the loop below then turns each %% back into
    // %. An empty value fails to parse.
    if (!g_shell_parse_argv(exec.c_str(), &argc, into(argv), nullptr) || argc < 1) return std::nullopt;
    const std::string raw = argv.get()[0];
    std::string program;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        program += raw[i];
        if (raw[i] == '%' && i + 1 < raw.size() && raw[i + 1] == '%') ++i;
    }
    return program;
}

bool LaunchAtLoginController::willLaunchAtLogin(const std::string& programPath) const {
    if (programPath.empty()) return false;
    const GKeyFileBox file(g_key_file_new());
    bool yes = false;
    // A missing or unreadable file means no, and so does a missing Exec key; a missing Hidden key
    // reads as false.
    if (g_key_file_load_from_file(file.get(), filePath_.c_str(), G_KEY_FILE_NONE, nullptr)) {
        bool hidden = g_key_file_get_boolean(file.get(), kGroup, "Hidden", nullptr);
        const GChars exec(g_key_file_get_string(file.get(), kGroup, "Exec", nullptr));
        if (exec && !hidden) yes = execProgram(exec.get()) == programPath;
    }
    return yes;
}

std::optional<std::string> LaunchAtLoginController::setLaunchAtLogin(bool on, const std::string& programPath) {
    if (programPath.empty()) return std::nullopt;
    bool present = willLaunchAtLogin(programPath);
    if (on == present) return std::nullopt;
    if (!on) {
        if (g_remove(filePath_.c_str()) == 0) return std::nullopt;
        // Copied at once, since later calls may change errno.
        const std::string reason = g_strerror(errno);
        log::warning("Start at login: cannot remove " + filePath_ + ": " + reason);
        return reason;
    }
    if (g_mkdir_with_parents(directory_.c_str(), 0700) != 0) {
        const std::string reason = g_strerror(errno);
        log::warning("Start at login: cannot create " + directory_ + ": " + reason);
        return reason;
    }
    const GKeyFileBox file(g_key_file_new());
    g_key_file_set_string(file.get(), kGroup, "Type", "Application");
    g_key_file_set_string(file.get(), kGroup, "Name", "Tavloren");
    g_key_file_set_string(file.get(), kGroup, "Exec", quoteExecArgument(programPath).c_str());
    g_key_file_set_string(file.get(), kGroup, "X-GNOME-Autostart-enabled", "true");
    GErrorBox error;
    std::optional<std::string> failure;
    if (!g_key_file_save_to_file(file.get(), filePath_.c_str(), into(error))) {
        // Even an empty reason must be set, because callers see the failure by the optional having
        // a value.
        failure = error ? error->message : "";
        log::warning("Start at login: cannot write the entry: " + *failure);
    }
    return failure;
}

void LaunchAtLoginController::watch(std::function<void()> changed) {
    // Stored before the check, so a second call swaps the handler and keeps the running monitor.
    changed_ = std::move(changed);
    if (monitor_) return;
    const auto file = GRef<GFile>::adopt(g_file_new_for_path(filePath_.c_str()));
    monitor_ = GRef<GFileMonitor>::adopt(g_file_monitor_file(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (!monitor_) {
        log::warning("Start at login: cannot watch " + filePath_);
        return;
    }
    g_signal_connect(monitor_.get(), "changed", G_CALLBACK(&LaunchAtLoginController::onChanged), this);
}

void LaunchAtLoginController::onChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer self) {
    auto* controller = static_cast<LaunchAtLoginController*>(self);
    // Neither event alters what the entry says. The other kinds all pass, so one write may call
    // the handler several times.
    if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT) return;
    if (controller->changed_) controller->changed_();
}

} // namespace tav
