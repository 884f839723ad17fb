#pragma once
// Log lines that a page or another process can cause at any rate (refused messages, refused bus calls): the
// first of a kind is logged at once, the rest only counted until a whole interval has passed without one,
// and the count logged once per interval. A flood then leaves a few lines, not one per refusal.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tav {

class RepeatedLines {
  public:
    explicit RepeatedLines(std::chrono::milliseconds interval);
    ~RepeatedLines();
    RepeatedLines(const RepeatedLines&) = delete;
    RepeatedLines& operator=(const RepeatedLines&) = delete;

    // `kind` names the family of lines; it begins the line that gives the count.
    void warning(std::string_view kind, std::string_view message);

    // The program's own, with a ten-second interval. Its counts are logged from the default main context.
    static RepeatedLines& shared();

  private:
    struct Kind {
        unsigned long counted = 0;
        unsigned timer = 0;
    };
    struct State;
    struct Pending;
    static int intervalEnded(void* data);

    std::chrono::milliseconds interval_;
    std::shared_ptr<State> state_;
};

} // namespace tav
