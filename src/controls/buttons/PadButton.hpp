#pragma once
// The flat button's near twin for pad chrome: never-empty colour pairs, enter and leave reports, and, while
// draggable, a press that drags the button's window from the first motion on. A tracked press without a
// drag reports a left click at the release; a button that does not drag reports it at the press.
#include "controls/DragTarget.hpp"
#include "controls/buttons/LayeredButton.hpp"
#include "controls/buttons/PadButtonModel.hpp"

#include <functional>
#include <optional>
#include <string>

namespace tav {

class PadButton : public LayeredButton {
  public:
    using Callback = std::function<void(Gtk::Widget&, GdkEvent*)>;

    explicit PadButton(Rect frame = {});

    bool momentary() const { return press_.momentary; }
    void setMomentary(bool value);
    void setButtonColor(const Rgba& c);
    void setActiveButtonColor(const Rgba& c);
    // The other colours and the glow take effect at the next appearance refresh.
    PadButtonColors& colors() { return colors_; }
    double onAnimationDuration = 0;
    double offAnimationDuration = 0.1;
    double cornerRadius = 0; // stored only
    double borderWidth = 0;  // stored only
    bool draggable() const { return press_.draggable; }
    void setDraggable(bool value) { press_.draggable = value; }
    const std::optional<Size>& imageOffset() const { return imageOffset_; }
    void setImageOffset(std::optional<Size> offset);

    Callback onLeftClick;
    Callback onRightClick;
    Callback onDraggingStart;
    Callback onDraggingEnd;
    Callback onMouseEnter;
    Callback onMouseLeft;
    // The platform click that follows every press of a draggable button, dragged or not.
    sigc::signal<void()>& signalClicked() { return clicked_; }

    // Title, font, images and enabled state come with LayeredButton.
    bool isOn() const { return press_.on; }
    bool mouseDown() const { return press_.mouseDown; }
    bool mouseInside() const { return mouseInside_; }
    bool isDragging() const { return press_.isDragging; }

    void updateIcon() override;
    void updateAppearance(bool on);

    ButtonLayers::Colors shownColors() const { return layers_.shown(); }

  protected:
    FlatButtonLayout arrange(FlatButtonLayoutInput in) const override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;

  private:
    void flip(bool flipped);
    void report(const Callback& callback, GdkEvent* event);
    bool grabBroken(GdkEventGrabBroken* event);

    PadButtonPress press_;
    ToplevelDragTarget window_{*this};
    PadButtonColors colors_;
    std::optional<Size> imageOffset_;
    bool mouseInside_ = false;
    sigc::signal<void()> clicked_;

    Rect iconMask_;
    Rect altFrame_;
};

} // namespace tav
