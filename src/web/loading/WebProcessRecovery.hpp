#pragma once
// Brings a pad's page back after its web process died (crashed, killed, out of memory): at once the first
// time, then after a pause that doubles with each death in quick succession, so a page that dies on every
// load costs a process start now and then rather than a loop, and a hidden workspace's notifications return.
#include <optional>
#include <string>

namespace tav {

enum class WebProcessEnd { crashed, memoryLimit, ended };

class WebProcessRecovery {
  public:
    // A page that stayed up this long after it was brought back has recovered: its next death counts as a first.
    static constexpr double kCalmSeconds = 60.0;
    static constexpr double kFirstPauseSeconds = 5.0;
    static constexpr double kLongestPauseSeconds = 300.0;

    // The pause before the page loads again, for a death at `now` (seconds on a steady clock).
    double died(double now);

  private:
    int inARow_ = 0;
    std::optional<double> broughtBackAt_;
};

// Why the pad shows no page, in the user's words.
std::string webProcessEndReason(WebProcessEnd end);

} // namespace tav
