/*
 * Converts rectangles and points between the two coordinate systems by flipping y about the
 * primary monitor, and answers which screen holds the pointer or most of a frame. The screen list
 * is rebuilt from the monitor source on each call, so nothing here goes stale when monitors
 * change. Its order matters: the primary comes first, which the main screen, the fallbacks and
 * ties between screens rely on.
 */
#include "platform/ScreenSpace.hpp"

#include <algorithm>
#include <memory>

namespace tav {

ScreenSpace& ScreenSpace::shared() {
    // The instance keeps only a reference, so the source is static too and is made first.
    static const std::unique_ptr<MonitorSource> source = makeGdkMonitorSource();
    static ScreenSpace instance(*source);
    return instance;
}

Rect ScreenSpace::toGdk(const Rect& frame, const Rect& primary) {
    // A rectangle's origin moves from its bottom edge to its top edge, hence the added height.
    // With a 1920x1080 primary at 0,0, y 50 and height 200 give 1080 - 250 = 830.
    return {frame.x + primary.x, primary.y + primary.height - (frame.y + frame.height), frame.width, frame.height};
}

Rect ScreenSpace::fromGdk(const Rect& gdk, const Rect& primary) {
    return {gdk.x - primary.x, primary.y + primary.height - (gdk.y + gdk.height), gdk.width, gdk.height};
}

Point ScreenSpace::toGdk(const Point& point, const Rect& primary) {
    // A point has no height to add. With a 1920x1080 primary at 1920,100, the point 10,20 becomes
    // 1930,1160.
    return {point.x + primary.x, primary.y + primary.height - point.y};
}

Point ScreenSpace::fromGdk(const Point& gdk, const Rect& primary) {
    return {gdk.x - primary.x, primary.y + primary.height - gdk.y};
}

std::uint32_t ScreenSpace::displayNumber(const MonitorInfo& monitor) {
    // FNV-1a over both names with a separator, so ("ab", "") and ("a", "b") differ.
    std::uint32_t hash = 2166136261u;
    auto feed = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 16777619u;
    };
    for (unsigned char c : monitor.model)
        feed(c);
    feed(0);
    for (unsigned char c : monitor.manufacturer)
        feed(c);
    // Kept positive in 31 bits so it survives any signed integer field it is stored in.
    hash &= 0x7fffffffu;
    return hash == 0 ? 1 : hash;
}

Rect ScreenSpace::primaryGeometry() const {
    const auto monitors = source_.monitors();
    for (const auto& m : monitors)
        if (m.primary) return m.geometry;
    return monitors.empty() ? Rect{} : monitors.front().geometry;
}

std::vector<Screen> ScreenSpace::screens() const {
    auto monitors = source_.monitors();
    // X11 may flag no monitor as primary; the first one then stands in.
    auto primaryIt = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
    if (primaryIt == monitors.end() && !monitors.empty()) primaryIt = monitors.begin();
    std::vector<Screen> result;
    if (primaryIt == monitors.end()) return result;
    // Moves the primary to the front and keeps the others in order: A, B, C with C primary becomes
    // C, A, B. The return above keeps an empty list from reaching primaryIt + 1.
    std::rotate(monitors.begin(), primaryIt, primaryIt + 1);
    const Rect primary = monitors.front().geometry;
    bool first = true;
    for (const auto& m : monitors) {
        result.push_back({.frame = fromGdk(m.geometry, primary),
                          .gdkFrame = m.geometry,
                          .primary = first,
                          .number = displayNumber(m)});
        first = false;
    }
    return result;
}

std::optional<Screen> ScreenSpace::mainScreen() const {
    auto list = screens();
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<Point> ScreenSpace::mouseLocation() const {
    auto pointer = source_.pointer();
    if (!pointer) return std::nullopt;
    return fromGdk(*pointer);
}

std::optional<Screen> ScreenSpace::screenUnderMouse() const {
    const auto pointer = source_.pointer();
    if (!pointer) return std::nullopt;
    // Half-open in root pixels; in screen space that is x in [minX, maxX) and y in (minY, maxY].
    for (const auto& screen : screens()) {
        const Rect& g = screen.gdkFrame;
        if (pointer->x >= g.x && pointer->x < g.maxX() && pointer->y >= g.y && pointer->y < g.maxY()) return screen;
    }
    return std::nullopt;
}

std::optional<Screen> ScreenSpace::screenForFrame(const Rect& frame) const {
    std::optional<Screen> best;
    double bestArea = 0;
    for (const auto& screen : screens()) {
        const Rect& s = screen.frame;
        const double w = std::min(frame.maxX(), s.maxX()) - std::max(frame.x, s.x);
        const double h = std::min(frame.maxY(), s.maxY()) - std::max(frame.y, s.y);
        // Both sides are tested because two negative ones would multiply to a positive area. A
        // frame from x 1800 to 2100 overlaps a screen ending at 1920 by 120 and its right
        // neighbour by 180, so at equal heights the neighbour wins. An equal area keeps the
        // earlier screen.
        if (w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            best = screen;
        }
    }
    return best ? best : mainScreen();
}

std::optional<Screen> screenUnderMouse() { return ScreenSpace::shared().screenUnderMouse(); }

} // namespace tav
