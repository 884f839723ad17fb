#pragma once
// A small round "?" button that shows an explanatory text in a popover beside it: on each click, or while
// the pointer is over it when asked. The popover is made on first need with the text of that moment.
#include "controls/buttons/InfoButtonModel.hpp"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>

#include <memory>
#include <string>

namespace tav {

class InfoButton : public Gtk::DrawingArea {
  public:
    // The side is the frame's width; the height follows it.
    explicit InfoButton(Size frame);
    ~InfoButton() override;

    bool showOnHover() const { return model_.showOnHover; }
    void setShowOnHover(bool value) { model_.showOnHover = value; }
    bool fillMode() const { return model_.fillMode; }
    void setFillMode(bool value);
    bool animatePopover = false;
    std::string content;
    void setPrimaryColor(const Rgba& c);
    void setSecondaryColor(const Rgba& c);

    double mainSize() const { return geometry_.frame.width; }
    const InfoButtonGeometry& geometry() const { return geometry_; }
    bool mouseInside() const { return model_.mouseInside; }
    // Null until first needed.
    Gtk::Popover* popover() { return popover_.get(); }
    bool popoverShown() const;

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;

  private:
    void makePopover();
    void apply(InfoButtonModel::PopoverAction action);
    void crossing(GdkEventCrossing* event, bool inside);

    InfoButtonModel model_;
    InfoButtonGeometry geometry_;
    std::unique_ptr<Gtk::Popover> popover_;
    std::unique_ptr<Gtk::Label> label_;
};

} // namespace tav
