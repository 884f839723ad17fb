/*
 * Computes where a main pad rests and where it waits off screen, and judges frames against a
 * screen or a slide's path. The functions keep no state and share coordinates whose y grows
 * upward. A hidden frame from edgeFrame lies flush against the visible frame, the form
 * collapseHidden narrows to that edge.
 */
#include "pads/MainPadGeometry.hpp"

#include <algorithm>

namespace tav::mainpad {

EdgeFrame edgeFrame(const std::optional<PadScreen>& screen, bool hidden, std::int64_t position, PadTriggerPlace trigger,
                    const Rect& mainFrame, Size minimum) {
    if (!screen) return {mainFrame, false};
    const Rect& v = screen->visibleFrame;
    EdgeFrame result;
    double w, h;
    if (rects::isZero(mainFrame) || mainFrame.width == 0 || mainFrame.height == 0) {
        w = kDefaultWidth;
        h = std::min(kDefaultMaxHeight, v.height - 100);
        result.storeAsMainFrame = true;
    } else {
        h = std::max(mainFrame.height, minimum.height);
        w = std::max(mainFrame.width, minimum.width);
        // The screen wins over the minimum: with a visible height of 700, a 900 high pad becomes
        // 650, even if its minimum is larger.
        if (h > v.height) h = v.height - 50;
        if (w > v.width) w = v.width - 100;
    }
    const bool right = hasBit(position, PadPosition::right);
    const bool top = hasBit(position, PadPosition::top);
    double x =
        right ? (hidden ? v.maxX() : v.maxX() - w - kMargin) : (hidden ? rects::minX(v) - w : rects::minX(v) + kMargin);
    double y;
    if (trigger == PadTriggerPlace::Corner)
        y = top ? (hidden ? v.maxY() : v.maxY() - h - kMargin)
                : (hidden ? rects::minY(v) - h : rects::minY(v) + kMargin);
    else
        y = rects::midY(v) - h / 2;
    result.frame = {x, y, w, h};
    return result;
}

int positionFor(const Rect& screenFrame, const Rect& padFrame) {
    // Both comparisons are strict, so a pad centred exactly on the screen gets 6.
    return 6 + (rects::midY(screenFrame) > rects::midY(padFrame) ? 4 : 0) -
           (rects::midX(screenFrame) > rects::midX(padFrame) ? 1 : 0);
}

bool isPastScreenEdge(const Rect& v, const Rect& p) {
    // A 300 wide pad may stick out by 100, a 525 wide one by 150 rather than 175.
    const double d = std::min(150.0, p.width / 3);
    return p.maxX() - d > v.maxX() || rects::minX(v) > rects::minX(p) + d;
}

Rect collapseHidden(const Rect& hiddenFrame, const std::vector<PadScreen>& screens, std::int64_t position) {
    for (const auto& screen : screens) {
        if (!rects::intersects(screen.frame, hiddenFrame)) continue;
        Rect collapsed = hiddenFrame;
        // A pad hidden on the left meets the screen with its right edge, so x moves there before
        // the width goes; otherwise x already is the meeting edge.
        if (hasBit(position, PadPosition::left)) collapsed.x += collapsed.width;
        collapsed.width = 0;
        return collapsed;
    }
    return hiddenFrame;
}

bool continuesFrom(const Rect& current, const Rect& from, const Rect& to) {
    const double lo = std::min(rects::midX(from), rects::midX(to)), hi = std::max(rects::midX(from), rects::midX(to));
    return from.size() == to.size() && current.size() == from.size() && rects::midY(from) == rects::midY(to) &&
           rects::midX(current) >= lo && rects::midX(current) <= hi;
}

double slideDuration(bool fasterSlide, PadTriggerPlace trigger) {
    const double base = fasterSlide ? 0.12 : 0.3;
    return trigger == PadTriggerPlace::Corner ? base * 1.5 : base;
}

} // namespace tav::mainpad
