#pragma once
// The flat button's near twin for pad chrome: never-empty colour pairs, enter and leave reports, and, while
// draggable, a press that drags the button's window from the first motion on. A tracked press without a
// drag reports a left click at the release; a button that does not drag reports it at the press.
#include "controls/ButtonLayers.hpp"
#include "controls/PadButtonModel.hpp"

#include <gtkmm/drawingarea.h>

#include <functional>
#include <optional>
#include <string>

namespace tav {

class PadButton : public Gtk::DrawingArea {
  public:
    using Callback = std::function<void(Gtk::Widget&, GdkEvent*)>;

    explicit PadButton(Rect frame = {});
    ~PadButton() override;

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

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setFont(std::optional<Pango::FontDescription> font);
    void setImage(std::optional<Image> image);
    void setAlternateImage(std::optional<Image> image);
    void setImagePosition(ImagePosition position);
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    bool isOn() const { return press_.on; }
    bool mouseDown() const { return press_.mouseDown; }
    bool mouseInside() const { return mouseInside_; }
    bool isDragging() const { return press_.isDragging; }

    void updateIcon();
    void updateAppearance(bool on);
    void layoutContent();

    Rect iconFrame() const { return iconFrame_; }
    Rect titleFrame() const { return titleFrame_; }
    ButtonLayers::Colors shownColors() const { return layers_.shown(); }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    void on_realize() override;

  private:
    void flip(bool flipped);
    void report(const Callback& callback, GdkEvent* event);
    bool grabBroken(GdkEventGrabBroken* event);
    void applyPassThrough();

    PadButtonPress press_;
    PadButtonColors colors_;
    ButtonLayers layers_{*this};
    std::optional<Size> imageOffset_;
    bool mouseInside_ = false;
    sigc::signal<void()> clicked_;

    std::string title_;
    std::optional<Pango::FontDescription> font_;
    Rect frame_;
    std::optional<Image> image_, alternateImage_;
    ImagePosition imagePosition_ = ImagePosition::imageOnly;
    bool enabled_ = true;

    Size iconSize_;
    Rect iconMask_;
    Rect altFrame_;
    Rect iconFrame_, titleFrame_;
};

} // namespace tav
