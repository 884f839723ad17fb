/*
 * Follows the left button from press to release and answers true only at a release whose press no
 * drag event or cancel() has disqualified.
 */
#include "app/OutsideClickClassifier.hpp"

#include <cmath>

namespace tav {

bool OutsideClickClassifier::handle(const GlobalPointerMonitor::Event& event) {
    using Kind = GlobalPointerMonitor::Kind;
    switch (event.kind) {
    case Kind::LeftMouseDown:
        mousePressingTime_ = event.time;
        mousePressingX_ = event.x;
        mousePressingY_ = event.y;
        loseFocusActionStart_ = true;
        return false;
    case Kind::LeftMouseDragged: {
        // Server times wrap every 49 days; the unsigned difference survives it.
        const double elapsed = double(std::uint32_t(event.time - mousePressingTime_)) / 1000.0;
        const bool still =
            std::abs(event.x - mousePressingX_) < clickPoints && std::abs(event.y - mousePressingY_) < clickPoints;
        // Time is checked only on a move: 1 point after 0.5 s keeps the click, 1 point after 0.8 s
        // ends it, and moving back does not restore it.
        if (!(elapsed < clickSeconds && still)) loseFocusActionStart_ = false;
        return false;
    }
    case Kind::LeftMouseUp:
        if (!loseFocusActionStart_) return false;
        loseFocusActionStart_ = false;
        return true;
    }
    return false;
}

} // namespace tav
