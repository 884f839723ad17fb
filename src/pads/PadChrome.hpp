#pragma once
// A sub pad's chrome as its controller drives it: title bar, drag strip, close, open-outside and
// turn-into-main buttons and the badge dot. The views only look and report; what a click does is the
// controller's, through the callbacks.
#include <functional>
#include <string>

namespace tav {

class PadChrome {
  public:
    virtual ~PadChrome() = default;

    // Clear ground; the foreground is white on a dark theme, black otherwise (the theme as it is now).
    virtual void applyStyle() = 0;
    // Title bar, buttons and the drag strip over them `titleBarHeight` high (0 collapses them all).
    virtual void applyLayout(double titleBarHeight) = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setDragEnabled(bool enabled) = 0;
    virtual void setTurnIntoMainEnabled(bool enabled) = 0;
    virtual void hideBadge() = 0;

    std::function<void()> onContextMenu;
    std::function<void()> onClose;
    std::function<void()> onOpenExternal;
    std::function<void()> onTurnIntoMain;
    std::function<void()> onDragStarted;
    std::function<void()> onDragEnded;
};

} // namespace tav
