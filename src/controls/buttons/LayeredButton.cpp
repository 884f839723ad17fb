/*
 * Keeps a button's title, font and images and turns changes to them into an icon frame and a title
 * frame. New images go through the subclass's updateIcon(); a new title, font or image position
 * goes straight to layoutContent(), which measures the title, asks arrange() for the frames and
 * queues a redraw. Painting is left to the subclass, which fetches the shared part from
 * layeredContent().
 */
#include "controls/buttons/LayeredButton.hpp"

#include <pangomm/layout.h>

#include <cmath>

namespace tav {

LayeredButton::LayeredButton(Rect frame, Gdk::EventMask events) : frame_(frame) {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK |
               events);
    set_can_focus(false);
    if (frame.width > 0 || frame.height > 0)
        set_size_request(int(std::round(frame.width)), int(std::round(frame.height)));
}

void LayeredButton::setTitle(const std::string& title) {
    title_ = title;
    layoutContent();
}

void LayeredButton::setFont(std::optional<Pango::FontDescription> font) {
    font_ = std::move(font);
    layoutContent();
}

Pango::FontDescription LayeredButton::titleFont() const {
    if (font_) return *font_;
    Pango::FontDescription font = get_style_context()->get_font();
    // An absolute size is in device units, so the title stays 13 pixels whatever the font
    // resolution.
    font.set_absolute_size(kTitleSize * PANGO_SCALE);
    return font;
}

void LayeredButton::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    updateIcon();
}

void LayeredButton::setAlternateImage(std::optional<Image> image) {
    alternateImage_ = std::move(image);
    updateIcon();
}

void LayeredButton::setImagePosition(ImagePosition position) {
    imagePosition_ = position;
    layoutContent();
}

void LayeredButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    set_opacity(enabled ? 1.0 : 0.5);
    applyPassThrough();
}

void LayeredButton::applyPassThrough() {
    // A disabled button answers no hit: presses reach whatever lies behind it.
    if (auto window = get_window()) gdk_window_set_pass_through(window->gobj(), !enabled_);
}

void LayeredButton::on_realize() {
    Gtk::DrawingArea::on_realize();
    // setEnabled() can run before there is a window, and then has nothing to apply to. The base
    // call has just made the window, so the state is applied now.
    applyPassThrough();
}

void LayeredButton::layoutContent() {
    Size title;
    if (!title_.empty()) {
        auto layout = create_pango_layout(title_);
        layout->set_font_description(titleFont());
        PangoRectangle ink, logical;
        // Extents come in Pango units, 1024 to the pixel: a logical width of 12288 is 12.
        // Fractions are kept.
        pango_layout_get_extents(layout->gobj(), &ink, &logical);
        title = {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
    }
    Size bounds{double(get_allocated_width()), double(get_allocated_height())};
    // GTK reports 1 by 1 until the first allocation, so the constructor's frame stands in until
    // then.
    if (bounds.width <= 1 && bounds.height <= 1) bounds = frame_.size();
    const auto l = arrange({bounds, iconSize_, title, 0, {}, imagePosition_});
    iconFrame_ = l.icon;
    titleFrame_ = l.title;
    queue_draw();
}

void LayeredButton::on_size_allocate(Gtk::Allocation& allocation) {
    Gtk::DrawingArea::on_size_allocate(allocation);
    const Size size{double(allocation.get_width()), double(allocation.get_height())};
    if (size == allocated_) return layoutContent();
    allocated_ = size;
    // An image sized to fit the button was sized before the button had a size of its own.
    updateIcon();
    // Not left to updateIcon(), which may return without a layout, as PadButton's does when it has
    // no image.
    layoutContent();
}

void LayeredButton::on_style_updated() {
    Gtk::DrawingArea::on_style_updated();
    // Only the default title font comes from the style; a font set by setFont() measures the same
    // as before.
    if (!font_) layoutContent();
}

ButtonLayers::Content LayeredButton::layeredContent() const {
    ButtonLayers::Content c;
    c.iconFrame = iconFrame_;
    // Points into the button, so the content must not outlive it.
    c.title = &title_;
    c.font = titleFont();
    c.titleFrame = titleFrame_;
    return c;
}

} // namespace tav
