#pragma once

namespace tav {

enum class MouseScreenTrackerState : int {
    Loaded = 0,        // the mouse is inside and the tracker is armed
    TaskCompleted = 1, // the tracker has just triggered a slide
    Unloaded = 2,      // the mouse is outside
};

} // namespace tav
