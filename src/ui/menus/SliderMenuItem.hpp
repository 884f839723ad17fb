#pragma once
// A menu row with a slider (opacity). Its users get every value the person sets; a value set in code with
// setValueSilently reaches nobody, so presetting the slider never stores anything.
#include "controls/ViewMenuItem.hpp"
#include "ui/menus/MenuItemSliderView.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tav {

class SliderMenuItem : public ViewMenuItem {
  public:
    explicit SliderMenuItem(std::string title);

    // A new slider view with this range; the earlier one goes.
    void setup(double minimum, double maximum);
    void setValueSilently(double value);
    double value() const;
    MenuItemSliderView* sliderView() { return sliderView_.get(); }
    const std::string& title() const { return title_; }

    std::function<void(SliderMenuItem&, double)> onSliderValueChange;

  private:
    void valueChanged();

    std::string title_;
    std::unique_ptr<MenuItemSliderView> sliderView_;
    sigc::connection valueChanged_;
};

} // namespace tav
