#pragma once
// A sub pad's chrome on the pad window's background: the title bar lowest, the drag strip above it, then
// the three buttons above the strip so they take their own clicks, and the (always hidden) badge dot. The
// strip's drags and right clicks are read by the window's surface, which reports them through the chrome.
#include "controls/buttons/FlatButton.hpp"
#include "pads/Pad.hpp"
#include "pads/PadChrome.hpp"
#include "pads/PadChromeLayout.hpp"

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>

namespace tav {

class GtkPadChrome final : public PadChrome {
  public:
    explicit GtkPadChrome(Pad& window);

    Gtk::EventBox& dragStrip() { return dragStrip_; }
    FlatButton& closeButton() { return close_; }
    bool dragEnabled() const { return dragEnabled_; }

    void applyStyle() override;
    void applyLayout(double titleBarHeight) override;
    std::string title() const override { return titleBar_.title(); }
    void setTitle(const std::string& title) override;
    void setDragEnabled(bool enabled) override { dragEnabled_ = enabled; }
    void setTurnIntoMainEnabled(bool enabled) override { turnIntoMain_.setEnabled(enabled); }
    void hideBadge() override { badge_.hide(); }

  private:
    Pad& window_;
    FlatButton titleBar_;
    Gtk::EventBox dragStrip_;
    FlatButton close_;
    FlatButton openExternal_;
    FlatButton turnIntoMain_;
    Gtk::DrawingArea badge_;
    double titleBarHeight_ = kSubPadTitleBarHeight;
    bool dragEnabled_ = true;
};

} // namespace tav
