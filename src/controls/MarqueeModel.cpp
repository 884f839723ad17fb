/*
 * Moves a text by one scheduler timer, which first serves as the start delay and then as the step
 * clock. Changes of text, length, delay or speed, and mapping the view, go through restart, which
 * decides whether to stand, wait or step. Each step shifts point_ and asks for a redraw; the wrap
 * to the right happens in drawPositions, so it depends on the view drawing.
 */
#include "controls/MarqueeModel.hpp"

#include <algorithm>

namespace tav {

void MarqueeModel::setup(std::optional<std::string> text, Size measured) {
    text_ = std::move(text);
    stringSize_ = text_ ? measured : Size{};
    point_.x = 0;
    if (onRedraw) onRedraw();
    restart();
}

void MarqueeModel::setLength(double value) {
    length_ = value;
    restart();
}

void MarqueeModel::setDelay(double seconds) {
    delay_ = seconds;
    restart();
}

void MarqueeModel::setSpeed(double value) {
    speed_ = value;
    restart();
}

void MarqueeModel::setMapped(bool mapped) {
    if (mapped == mapped_) return;
    mapped_ = mapped;
    if (mapped_)
        restart();
    else {
        timer_.cancel();
        waiting_ = false;
    }
}

void MarqueeModel::layout(double viewHeight) { point_.y = (viewHeight - stringSize_.height) / 2; }

void MarqueeModel::restart() {
    timer_.cancel();
    waiting_ = false;
    if (stringSize_.width <= length_) {
        startStepping(0);
        return;
    }
    // The value sets the time per step, so a larger one scrolls slower: 4 gives 0.04 seconds, or
    // 25 points a second.
    const double interval = speed_ / 100;
    if (!mapped_) return;
    if (!isDelayed) {
        startStepping(interval);
        return;
    }
    waiting_ = true;
    timer_ = scheduler_.schedule(delay_, [this, interval] {
        waiting_ = false;
        startStepping(interval);
    });
}

void MarqueeModel::startStepping(double interval) {
    timer_.cancel();
    timeInterval_ = interval;
    if (interval > 0 && text_ && mapped_) {
        steppingSince_ = scheduler_.now();
        steps_ = 0;
        scheduleStep();
        return;
    }
    // Shown at the next drawing.
    point_.x = 0;
}

void MarqueeModel::scheduleStep() {
    // Due times count from the start, so late ticks do not add up to a slower text.
    const double due = steppingSince_ + double(steps_ + 1) * *timeInterval_;
    // A step already overdue gets a delay of 0, so missed steps are made up one after another.
    timer_ = scheduler_.schedule(std::max(0.0, due - scheduler_.now()), [this] {
        ++steps_;
        step();
        scheduleStep();
    });
}

void MarqueeModel::step() {
    point_.x -= 1;
    if (onRedraw) onRedraw();
}

std::vector<Point> MarqueeModel::drawPositions() {
    // With width 100 and spacing 20, x = -101 becomes 19, just where the copy stood, so the change
    // cannot be seen.
    if (point_.x + stringSize_.width < 0) point_.x += stringSize_.width + spacing;
    std::vector<Point> at{point_};
    if (point_.x < 0) at.push_back({point_.x + stringSize_.width + spacing, point_.y});
    return at;
}

MarqueeModel::State MarqueeModel::state() const {
    // Tested first because the delay timer is pending too and would otherwise read as scrolling.
    if (waiting_) return State::waiting;
    if (timer_.isPending()) return State::scrolling;
    return State::standing;
}

} // namespace tav
