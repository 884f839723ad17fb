#pragma once
// A strip that moves its window once a press has travelled 5 points, reporting the start and end of the drag;
// a push button that hands its window to the window manager's move after 5 points; and a plain view with a
// background colour and corner radius. A strip moves its own toplevel, or a window that keeps its own frame
// through the target it was made with.
#include "controls/DragTarget.hpp"
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>

#include <functional>
#include <optional>

namespace tav {

// Press, motion and release of one drag, in root coordinates (y down).
class DragTracker {
  public:
    static constexpr double kThreshold = 5;

    bool enabled = true;
    bool isDragging = false;

    // Returns true when a drag that never ended is ended by this press (report its end).
    bool press(Point root, Point windowOrigin);
    // `startDragging` is asked once the threshold is passed and sets isDragging (it may decline). While
    // dragging, gives the window's new origin.
    std::optional<Point> motion(Point root, const std::function<void()>& startDragging);
    // True when the release ends a drag.
    bool release();
    // The implicit grab was taken away: true when a drag must be reported as ended.
    bool grabBroken();
    bool pressed() const { return pressed_; }

  private:
    bool pressed_ = false;
    Point pressRoot_;
    Point windowOrigin_;
};

class DraggableRegion : public Gtk::EventBox {
  public:
    using Callback = std::function<void(DraggableRegion&, GdkEvent*)>;

    // Moves its own toplevel.
    DraggableRegion();
    // Moves what `target` moves; the target outlives the region.
    explicit DraggableRegion(DragTarget& target);

    bool enabled() const { return tracker_.enabled; }
    void setEnabled(bool value) { tracker_.enabled = value; }
    bool isDragging() const { return tracker_.isDragging; }
    void setDragging(bool value) { tracker_.isDragging = value; }
    // A button-1 press is held (dragging or not yet).
    bool pressed() const { return tracker_.pressed(); }
    // Forgets the held press, as when a menu takes the pointer from it: no drag end is reported.
    void cancelPress() { tracker_.release(); }
    Callback onDraggingStart;
    Callback onDraggingEnd;

    // Subclasses may decline by leaving isDragging false, or cancel their own press handling first.
    virtual void startDragging(GdkEvent* event);

  protected:
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_button_release_event(GdkEventButton* event) override;

  private:
    bool grabBroken(GdkEventGrabBroken* event);
    void endDrag(GdkEvent* event);
    DragTracker tracker_;
    ToplevelDragTarget ownWindow_{*this};
    DragTarget& target_;
};

class WindowDraggableButton : public Gtk::Button {
  public:
    WindowDraggableButton();

  protected:
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    void on_clicked() override;

  private:
    bool tracking_ = false;
    bool handedOver_ = false;
    Point pressRoot_;
};

class NSViewWithBackgroundColor : public Gtk::DrawingArea {
  public:
    void setBackgroundColor(std::optional<Rgba> color);
    std::optional<Rgba> backgroundColor() const { return hasLayer_ ? background_ : std::nullopt; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return hasLayer_ ? cornerRadius_ : 0; }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  private:
    bool hasLayer_ = false;
    std::optional<Rgba> background_;
    double cornerRadius_ = 0;
};

} // namespace tav
