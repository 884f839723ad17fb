#include "controls/TimingFunction.hpp"

#include <algorithm>
#include <cmath>

namespace tav {
namespace {

// One coordinate of the curve at parameter t, with end points 0 and 1.
double bezier(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

double TimingFunction::value(double fraction) const {
    const double x = std::clamp(std::isfinite(fraction) ? fraction : 1.0, 0.0, 1.0);
    if (x == 0 || x == 1) return x;
    // Control points on the diagonal: the identity, exactly.
    if (x1_ == y1_ && x2_ == y2_) return x;
    // Newton's method is quick where the slope is healthy; bisection finishes the flat stretches.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1_, x2_, t) - x;
        if (std::abs(error) < 1e-9) return bezier(y1_, y2_, t);
        const double slope = bezierSlope(x1_, x2_, t);
        if (std::abs(slope) < 1e-6) break;
        t = std::clamp(t - error / slope, 0.0, 1.0);
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double bx = bezier(x1_, x2_, t);
        if (std::abs(bx - x) < 1e-9) break;
        (bx < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezier(y1_, y2_, t);
}

const TimingFunction& timingDefault() {
    static constexpr TimingFunction curve(0.25, 0.1, 0.25, 1.0);
    return curve;
}
const TimingFunction& timingEaseIn() {
    static constexpr TimingFunction curve(0.42, 0, 1, 1);
    return curve;
}
const TimingFunction& timingEaseOut() {
    static constexpr TimingFunction curve(0, 0, 0.58, 1);
    return curve;
}
const TimingFunction& timingEaseInEaseOut() {
    static constexpr TimingFunction curve(0.42, 0, 0.58, 1);
    return curve;
}
const TimingFunction& timingLinear() {
    // With control points on the diagonal the curve is the identity.
    static constexpr TimingFunction curve(1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3);
    return curve;
}

} // namespace tav
