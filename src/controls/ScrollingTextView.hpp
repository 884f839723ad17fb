#pragma once
// A one-line label whose text, when wider than `length`, scrolls left one point per step (every speed / 100
// seconds) after a start delay, a copy following at a fixed gap. It ticks only while mapped and only when the
// text does not fit.
#include "controls/MarqueeModel.hpp"
#include "controls/Rgba.hpp"

#include <gtkmm/drawingarea.h>
#include <pangomm/fontdescription.h>

#include <optional>
#include <string>

namespace tav {

class ScrollingTextView : public Gtk::DrawingArea {
  public:
    explicit ScrollingTextView(Scheduler& scheduler = MainLoopScheduler::shared());

    void setup(std::optional<std::string> text);

    // Read once, at the first measuring or drawing; none is the 14-point system font.
    std::optional<Pango::FontDescription> font;
    // None is the theme's text colour.
    std::optional<Rgba> textColor;
    bool isDelayed() const { return model_.isDelayed; }
    void setIsDelayed(bool value) { model_.isDelayed = value; }
    double spacing() const { return model_.spacing; }
    void setSpacing(double value) { model_.spacing = value; }
    void setLength(double value) { model_.setLength(value); }
    void setDelay(double seconds) { model_.setDelay(seconds); }
    void setSpeed(double value) { model_.setSpeed(value); }

    const MarqueeModel& model() const { return model_; }

  protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_map() override;
    void on_unmap() override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

  private:
    const Pango::FontDescription& textFont();

    MarqueeModel model_;
    std::optional<Pango::FontDescription> textFont_;
};

} // namespace tav
