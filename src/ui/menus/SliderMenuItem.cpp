#include "ui/menus/SliderMenuItem.hpp"

namespace tav {

SliderMenuItem::SliderMenuItem(std::string title) : title_(std::move(title)) {}

void SliderMenuItem::setup(double minimum, double maximum) {
    valueChanged_.disconnect();
    if (sliderView_) remove();
    sliderView_ = std::make_unique<MenuItemSliderView>(MenuItemSliderView::kWidth, MenuItemSliderView::kHeight);
    sliderView_->titleLabel.set_text(title_);
    sliderView_->slider.set_range(minimum, maximum);
    valueChanged_ =
        sliderView_->slider.signal_value_changed().connect(sigc::mem_fun(*this, &SliderMenuItem::valueChanged));
    add(*sliderView_);
}

void SliderMenuItem::setValueSilently(double value) {
    if (!sliderView_) return;
    // GtkRange reports values set in code as changes too.
    valueChanged_.block();
    sliderView_->slider.set_value(value);
    valueChanged_.unblock();
}

double SliderMenuItem::value() const { return sliderView_ ? sliderView_->slider.get_value() : 0.0; }

void SliderMenuItem::valueChanged() {
    if (onSliderValueChange) onSliderValueChange(*this, sliderView_->slider.get_value());
}

} // namespace tav
