#include "support/ProgramUnderTest.hpp"

#include "platform/Paths.hpp"
#include "platform/UserDefaults.hpp"
#include "support/MainLoop.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav::test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The program's own sanitizer reports end it with this status, told apart from its other exits, so a report
// fails the test even when the test only ends the program in passing.
constexpr int kSanitizerExitCode = 86;

gchar** withSanitizerExitCode(gchar** envp) {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* options = g_environ_getenv(envp, name);
        std::string value = options ? options : "";
        value += (value.empty() ? "" : ":") + std::string("exitcode=") + std::to_string(kSanitizerExitCode);
        envp = g_environ_setenv(envp, name, value.c_str(), TRUE);
    }
    return envp;
}
#else
gchar** withSanitizerExitCode(gchar** envp) { return envp; }
#endif

} // namespace

std::string programPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string self(buffer, n > 0 ? n : 0);
    return self.substr(0, self.rfind('/')) + "/tavloren";
}

ProgramUnderTest::ProgramUnderTest(std::vector<std::string> args, std::map<std::string, std::string> environment,
                                   std::vector<int> ignored, std::string executable) {
    // Built before the child exists: fakes in the test run threads, so nothing may allocate after fork.
    const std::string path = std::move(executable);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    gchar** envp = g_get_environ();
    for (const auto& [name, value] : environment)
        envp = g_environ_setenv(envp, name.c_str(), value.c_str(), TRUE);
    envp = withSanitizerExitCode(envp);
    // Kept ignored across the exec, as a launcher's are.
    const GSpawnChildSetupFunc ignore = ignored.empty() ? nullptr : +[](gpointer signals) {
        for (const int* s = static_cast<const int*>(signals); *s; ++s)
            signal(*s, SIG_IGN);
    };
    ignored.push_back(0);

    GPid child = 0;
    GError* error = nullptr;
    gint err = -1;
    if (g_spawn_async_with_pipes(nullptr, argv.data(), envp, G_SPAWN_DO_NOT_REAP_CHILD, ignore, ignored.data(), &child,
                                 nullptr, nullptr, &err, &error)) {
        pid_ = child;
        if (err >= 0) keepOutput(err);
    } else {
        g_printerr("cannot start %s: %s\n", path.c_str(), error->message);
        g_error_free(error);
    }
    g_strfreev(envp);
}

ProgramUnderTest::~ProgramUnderTest() {
    if (started() && running()) {
        kill(pid_, SIGTERM);
        if (!waitExit(20)) {
            kill(pid_, SIGKILL);
            reap(true);
        }
    }
    if (reader_.joinable()) {
        const char stop = 0;
        if (write(wake_[1], &stop, 1) != 1) std::abort();
        reader_.join();
        close(wake_[0]);
        close(wake_[1]);
    }
    failForEndedWebProcesses();
}

void ProgramUnderTest::failForEndedWebProcesses() const {
    if (webProcessEndsAllowed_) return;
    // The program's own line, naming the pad and the page's address; a page brought back by itself hides
    // the crash from every other check.
    for (const auto& line : outputLines())
        if (line.find("web process of pad ") != std::string::npos && line.find(" ended") != std::string::npos)
            ADD_FAILURE() << "a web process of the program ended, not by the case's hand: " << line;
}

void ProgramUnderTest::keepOutput(int fd) {
    if (pipe2(wake_, O_CLOEXEC) != 0) std::abort();
    reader_ = std::thread([this, fd] {
        char buffer[65536];
        for (;;) {
            pollfd fds[] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) break;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                outputEnded_ = true;
                break;
            }
            // Still shown where the test's own output goes.
            const ssize_t shown = write(STDERR_FILENO, buffer, n);
            (void)shown;
            std::lock_guard lock(outputMutex_);
            output_.append(buffer, n);
        }
        close(fd);
    });
}

std::vector<std::string> ProgramUnderTest::outputLines() const {
    std::lock_guard lock(outputMutex_);
    std::vector<std::string> lines;
    std::istringstream in(output_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int ProgramUnderTest::outputCount(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : outputLines())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

pid_t ProgramUnderTest::pid() const {
    if (!started() || reaped_) return pid_;
    const std::string self = std::to_string(pid_);
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    // Run in the launched process, the program's children are its web processes.
    for (pid_t child = 0; children >> child;) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "tavloren") return child;
    }
    return pid_;
}

bool ProgramUnderTest::reap(bool block) {
    if (reaped_ || !started()) return true;
    if (waitpid(pid_, &status_, block ? 0 : WNOHANG) != pid_) return false;
    reaped_ = true;
#if defined(__SANITIZE_ADDRESS__)
    if (WIFEXITED(status_) && WEXITSTATUS(status_) == kSanitizerExitCode)
        ADD_FAILURE() << "the program's sanitizers reported a fault; the report is in its output above";
#endif
    return true;
}

bool ProgramUnderTest::running() { return started() && !reap(false); }

bool ProgramUnderTest::waitExit(double seconds) {
    if (!started()) return false;
    if (!runUntil([this] { return reap(false); }, seconds)) return false;
    // What the program wrote last may still be in the pipe when it is reaped: a check of its last line then
    // read the output without it. Web processes that outlive it a moment hold the pipe open, hence the bound.
    if (reader_.joinable()) runUntil([this] { return outputEnded_.load(); }, 5);
    return true;
}

bool ProgramUnderTest::exitedCleanly() const { return reaped_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

bool ProgramUnderTest::terminate(double seconds) {
    if (!started()) return false;
    if (!reaped_) kill(pid_, SIGTERM);
    return waitExit(seconds) && exitedCleanly();
}

std::string storedDocumentPath(const std::string& key) { return paths::join(paths::defaultsDir(), key); }

std::optional<nlohmann::json> storedDocument(const std::string& key) {
    std::ifstream in(storedDocumentPath(key));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::vector<nlohmann::json> storedPads() {
    std::vector<nlohmann::json> out;
    // Stored as id, record, id, record, ...
    if (auto pads = storedDocument("padInfos"); pads && pads->is_array())
        for (std::size_t i = 1; i < pads->size(); i += 2)
            out.push_back((*pads)[i]);
    return out;
}

void writeStoredDocument(const std::string& key, const std::string& text) {
    FileUserDefaults(paths::defaultsDir()).setData(key, text);
}

void writeStoredDocument(const std::string& key, const nlohmann::json& value) {
    writeStoredDocument(key, value.dump());
}

} // namespace tav::test
