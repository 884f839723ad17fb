#pragma once
// Cubic Bézier timing curves from (0,0) to (1,1), as animations use them.
namespace tav {

class TimingCurve {
public:
    constexpr TimingCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    static constexpr TimingCurve easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    static constexpr TimingCurve defaultCurve() { return {0.25, 0.1, 0.25, 1}; }

    // Progress for a time fraction in [0, 1]; x → t by Newton's method, bisection when it stalls.
    double valueAt(double x) const;

private:
    double x1_, y1_, x2_, y2_;
};

} // namespace tav
