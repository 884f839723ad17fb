/*
 * Solves the curve's x polynomial for the parameter t, then evaluates the y polynomial at that t.
 */
#include "pads/TimingCurve.hpp"

#include <cmath>

namespace tav {

namespace {
// The end values are 0 and 1, so the term for the start point drops out.
double bezier(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
double slope(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
} // namespace

double TimingCurve::valueAt(double x) const {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1_, x2_) - x;
        if (std::fabs(error) < 1e-7) return bezier(t, y1_, y2_);
        const double d = slope(t, x1_, x2_);
        // Dividing by a nearly flat slope would throw t far off, so bisection takes over.
        if (std::fabs(d) < 1e-6) break;
        t -= error / d;
    }
    double lo = 0, hi = 1;
    t = x;
    // Halving relies on x rising with t, which holds while x1 and x2 lie in [0, 1].
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(t, x1_, x2_);
        if (std::fabs(value - x) < 1e-9) break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, y1_, y2_);
}

} // namespace tav
