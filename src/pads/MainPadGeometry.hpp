#pragma once
// Where the main pad sits: its slid-in and slid-out frames at the trigger edge or corner, the side it
// belongs to, and when a drag sends it out. Pure functions in pad coordinates.
#include "pads/PadRecords.hpp"
#include "pads/PadScreen.hpp"

#include <optional>
#include <vector>

namespace tav::mainpad {

inline constexpr double kMargin = 15;
inline constexpr double kDefaultWidth = 525;
inline constexpr double kDefaultMaxHeight = 720;

struct EdgeFrame {
    Rect frame;
    bool storeAsMainFrame = false; // no size had been chosen: the result becomes mainFrame
};

// `minimum` is the window's minimum size; a zero (or zero-sized) mainFrame takes the default size.
EdgeFrame edgeFrame(const std::optional<PadScreen>& screen, bool hidden, std::int64_t position, PadTriggerPlace trigger,
                    const Rect& mainFrame, Size minimum);

// 6 + 4·[screen centre above the pad's] − 1·[screen centre right of the pad's]: 5, 6, 9 or 10.
int positionFor(const Rect& screenFrame, const Rect& padFrame);

// Sticks out past the left or right of the visible frame by more than min(150, width / 3).
bool isPastScreenEdge(const Rect& visibleFrame, const Rect& padFrame);

// A slid-out frame that reaches onto a screen (the first in order) is narrowed to zero at the edge,
// so it never shows on a neighbouring monitor.
Rect collapseHidden(const Rect& hiddenFrame, const std::vector<PadScreen>& screens, std::int64_t position);

// A slide that starts while another runs carries on from where the window is, when it lies on the path.
bool continuesFrom(const Rect& current, const Rect& from, const Rect& to);

double slideDuration(bool fasterSlide, PadTriggerPlace trigger);

} // namespace tav::mainpad
