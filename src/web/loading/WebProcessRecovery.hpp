#pragma once
// Brings a pad's page back after its web process died (crashed, killed, out of memory), and paces the pages of a
// program that came back after a crash. The engine aborts the whole program when a web process dies before it
// has told the engine that it started, so a page never starts one right away: only once the engine has reported
// the old one gone, after a pause that outlasts a start on a loaded machine and doubles with each death in quick
// succession, so a page that dies on every load costs a process start now and then rather than a loop.
#include <optional>
#include <string>

namespace tav {

enum class WebProcessEnd { crashed, memoryLimit, ended };

class WebProcessRecovery {
  public:
    // A page that stayed up this long after it was brought back has recovered: its next death counts as a first.
    static constexpr double kCalmSeconds = 60.0;
    // A web process under a load of 35 was seen still starting 1.5 s after it appeared.
    static constexpr double kShortestPauseSeconds = 2.0;
    static constexpr double kSecondPauseSeconds = 5.0;
    static constexpr double kLongestPauseSeconds = 300.0;

    // The pause after the `inARow`-th death in quick succession, counted from 1.
    static double pauseAfter(int inARow);

    // The page's process died at `now` (seconds on a steady clock): the page waits this pause.
    double died(double now);
    // The page's first load waits until `until`.
    void holdFirstLoad(double now, double until);
    // A load of the page asked at `now`: none, it goes now; else the moment it may go. A waiting page may be
    // brought back before its pause ends, never before the shortest pause.
    std::optional<double> loadAsked(double now);
    // The page is loaded again at `now`: its pause ran out, or a load went another road.
    void broughtBack(double now);
    // Waiting, and may be brought back now: a pad shown now loads it.
    bool due(double now) const { return waiting_ && now >= earliest_; }
    bool waiting() const { return waiting_; }

  private:
    int inARow_ = 0;
    std::optional<double> broughtBackAt_;
    bool waiting_ = false;
    double earliest_ = 0;
};

// The program came back after it crashed: the pages it makes while coming back wait before their first web
// processes start, longer with each crash in a row, so whatever ended it has passed first and it does not end
// again at once.
class PagesAfterRestart {
  public:
    explicit PagesAfterRestart(int crashesInARow) : crashesInARow_(crashesInARow) {}
    // When a page asking at `now` may first load; none: at once. The wait starts when the first page asks.
    std::optional<double> firstLoadAt(double now);

  private:
    int crashesInARow_;
    std::optional<double> until_;
};

// Why the pad shows no page, in the user's words.
std::string webProcessEndReason(WebProcessEnd end);
std::string programRestartReason();

} // namespace tav
