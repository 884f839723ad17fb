#pragma once
// Timing curves: a cubic Bezier from (0, 0) to (1, 1) through two control points, mapping elapsed fraction
// to progress.
namespace tav {

class TimingFunction {
  public:
    constexpr TimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    // Progress at the elapsed fraction, which is clamped to [0, 1].
    double value(double fraction) const;

  private:
    double x1_, y1_, x2_, y2_;
};

const TimingFunction& timingDefault();       // (0.25, 0.1, 0.25, 1)
const TimingFunction& timingEaseIn();        // (0.42, 0, 1, 1)
const TimingFunction& timingEaseOut();       // (0, 0, 0.58, 1)
const TimingFunction& timingEaseInEaseOut(); // (0.42, 0, 0.58, 1)
const TimingFunction& timingLinear();

} // namespace tav
