#pragma once
// The built program run as a child of a GUI test: launched beside the test executable, waited for with a
// bound while the test's main loop turns, ended with SIGTERM; and the stored documents it reads and writes.
// The launched process supervises the program, which runs in a child of it.
// Its log is watched: a web process of the program that ends fails the case, unless the case ends it itself.
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace tav::test {

// The program's executable, next to the test executable.
std::string programPath();

class ProgramUnderTest {
  public:
    // Starts the program with these arguments and the test's environment plus `environment`, with `ignored`
    // signals ignored as a launcher may leave them; from `executable` (an installed copy), else the built one. Its
    // log (its standard error, and its web processes') goes on to the test's own and is kept for the test to read.
    explicit ProgramUnderTest(std::vector<std::string> args = {}, std::map<std::string, std::string> environment = {},
                              std::vector<int> ignored = {}, std::string executable = programPath());
    // A program still running gets SIGTERM and a bounded wait. The case fails for each page whose web process
    // ended, unless it allowed that.
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // The program's own process (its windows, its name on the bus, its web processes): the launched process's
    // child, which changes when the program is started again after a crash; the launched one while it has none,
    // and when it runs with TAV_NO_CRASH_RESTART.
    pid_t pid() const;
    // The launched process: it passes on the signals that ask to end, and ends as the program did.
    pid_t launchedPid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // True while the child has not been reaped.
    bool running();
    // Turns the main loop until the child exits; false when it is still running after `seconds`.
    bool waitExit(double seconds = 20);
    // The wait status once the child exited.
    int status() const { return status_; }
    bool exitedCleanly() const;
    // SIGTERM, then waitExit; true when the program left with status 0 in time.
    bool terminate(double seconds = 20);

    // The case itself ends web processes of the program (kills them, or makes a page do it): their ends are
    // not a fault.
    void allowWebProcessEnds() { webProcessEndsAllowed_ = true; }

    // The lines the program (and the web processes it started) wrote so far.
    std::vector<std::string> outputLines() const;
    // How many of those lines hold the fragment.
    int outputCount(const std::string& fragment) const;

  private:
    bool reap(bool block);
    void keepOutput(int fd);
    void failForEndedWebProcesses() const;

    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    // The web processes inherit the pipe, so the reader stops on the test's word rather than at its end.
    int wake_[2] = {-1, -1};
    std::thread reader_;
    std::atomic<bool> outputEnded_{false};
    mutable std::mutex outputMutex_;
    std::string output_;
    bool webProcessEndsAllowed_ = false;
};

// The folder of the program's stored documents, under the test's XDG config folder.
std::string storedDocumentPath(const std::string& key);
// A stored document parsed as JSON; absent when missing or unparsable.
std::optional<nlohmann::json> storedDocument(const std::string& key);
// The records of the stored "padInfos" document, in stored order.
std::vector<nlohmann::json> storedPads();
// Writes a document as the program would, before it is launched.
void writeStoredDocument(const std::string& key, const std::string& text);
void writeStoredDocument(const std::string& key, const nlohmann::json& value);

} // namespace tav::test
