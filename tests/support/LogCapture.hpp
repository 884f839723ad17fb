#pragma once
// Records the program's log lines (the messages) while still writing them out as usual. GLib takes one writer
// per process, so a test process installs it once; GUI test cases each run in a process of their own.
#include <string>
#include <vector>

namespace tav::test {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
};

} // namespace tav::test
