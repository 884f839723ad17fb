#pragma once
// A sub pad's chrome on the pad window's background: the title bar lowest, the drag strip above it, then
// the three buttons above the strip so they take their own clicks, and the (always hidden) badge dot. The
// strip drags the pad through the window's surface, which reports its drags and right clicks through the
// chrome.
#include "controls/DraggableRegion.hpp"
#include "controls/buttons/FlatButton.hpp"
#include "pads/Pad.hpp"
#include "pads/PadChrome.hpp"
#include "pads/PadChromeLayout.hpp"

#include <gtkmm/drawingarea.h>

namespace tav {

class GtkPadChrome final : public PadChrome {
  public:
    // The strip drags the pad through `mover`, which outlives the chrome.
    GtkPadChrome(Pad& window, DragTarget& mover);

    DraggableRegion& dragStrip() { return dragStrip_; }
    FlatButton& closeButton() { return close_; }

    void applyStyle() override;
    void applyLayout(double titleBarHeight) override;
    std::string title() const override { return titleBar_.title(); }
    void setTitle(const std::string& title) override;
    void setDragEnabled(bool enabled) override { dragStrip_.setEnabled(enabled); }
    void setTurnIntoMainEnabled(bool enabled) override { turnIntoMain_.setEnabled(enabled); }
    void hideBadge() override { badge_.hide(); }

  private:
    Pad& window_;
    FlatButton titleBar_;
    DraggableRegion dragStrip_;
    FlatButton close_;
    FlatButton openExternal_;
    FlatButton turnIntoMain_;
    Gtk::DrawingArea badge_;
    double titleBarHeight_ = kSubPadTitleBarHeight;
};

} // namespace tav
