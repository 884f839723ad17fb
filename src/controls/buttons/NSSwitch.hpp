#pragma once
// The program's own on/off switch: a rounded track with a white knob at the left (off) or right (on), the
// track filled with the tint when on, the knob widened while pressed. Every release of a press toggles it,
// wherever the pointer is; the change glides over 0.25 s.
#include "controls/buttons/SwitchModel.hpp"

#include <gtkmm/drawingarea.h>

#include <functional>

namespace tav {

class NSSwitch : public Gtk::DrawingArea {
  public:
    NSSwitch();
    ~NSSwitch() override;

    // After every completed click, with `on()` already toggled; not for changes from code.
    std::function<void(NSSwitch&)> onSwitch;

    bool on() const { return model_.on; }
    void setOn(bool on);
    const Rgba& tintColor() const { return model_.tintColor; }
    void setTintColor(const Rgba& color);
    bool pressed() const { return model_.pressed; }

    // The geometry the current state moves to, and what is on screen now.
    SwitchGeometry targetGeometry() const;
    const SwitchGeometry& shownGeometry() const { return shown_; }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;

  private:
    void redraw();
    bool grabBroken(GdkEventGrabBroken* event);

    SwitchModel model_;
    SwitchGeometry shown_;
    Size allocatedSize_;
};

} // namespace tav
