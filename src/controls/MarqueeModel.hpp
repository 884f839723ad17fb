#pragma once
// The scrolling label without a display: a text wider than `length()` moves left one point per step, after
// an optional start delay, with a copy following `spacing` points behind so it runs round without a hole.
// Timers run only while the view is mapped and the text does not fit; otherwise nothing is scheduled.
#include "platform/Geometry.hpp"
#include "platform/Scheduler.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class MarqueeModel {
  public:
    enum class State { standing, waiting, scrolling };

    explicit MarqueeModel(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~MarqueeModel() { timer_.cancel(); }
    MarqueeModel(const MarqueeModel&) = delete;
    MarqueeModel& operator=(const MarqueeModel&) = delete;

    // Asks the view to draw again.
    std::function<void()> onRedraw;

    bool isDelayed = true;
    double spacing = 20;

    // A new text, measured by the view: back at the left, then scrolling (re)starts.
    void setup(std::optional<std::string> text, Size measured);
    // Each of these restarts scrolling and keeps the current position.
    void setLength(double value);
    void setDelay(double seconds);
    void setSpeed(double value);
    double length() const { return length_; }
    double delay() const { return delay_; }
    double speed() const { return speed_; }

    // An unmapped view does not tick; mapping it again restarts from where the text stands.
    void setMapped(bool mapped);
    // Centres the text vertically in a view of that height.
    void layout(double viewHeight);

    // Where the text is drawn, once or twice; a text gone out on the left is replaced by its copy first.
    std::vector<Point> drawPositions();

    State state() const;
    const std::optional<std::string>& text() const { return text_; }
    Size stringSize() const { return stringSize_; }
    Point point() const { return point_; }
    void setPointX(double x) { point_.x = x; }
    std::optional<double> timeInterval() const { return timeInterval_; }

  private:
    void restart();
    void startStepping(double interval);
    void scheduleStep();
    void step();

    Scheduler& scheduler_;
    std::optional<std::string> text_;
    Size stringSize_;
    Point point_;
    double length_ = 0;
    double delay_ = 2;
    double speed_ = 4;
    bool mapped_ = false;
    TimerHandle timer_;
    bool waiting_ = false;
    std::optional<double> timeInterval_;
    double steppingSince_ = 0;
    long steps_ = 0;
};

} // namespace tav
