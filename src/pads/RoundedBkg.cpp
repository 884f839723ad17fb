/*
 * Fills a tinted rounded rectangle and then has RectLayout draw the children over it, clipped to
 * the same radius. The setters store their values and queue a redraw.
 */
#include "pads/RoundedBkg.hpp"

#include "controls/ImageOperations.hpp"
#include "controls/ThemeHelper.hpp"

namespace tav {

RoundedBkg::RoundedBkg() { set_name("padBkg"); }

void RoundedBkg::configure(double radius) {
    radius_ = radius;
    configured_ = true;
    // Taken from the theme at this moment; a later setDark replaces it.
    dark_ = isDarkTheme();
    setClipRadius(radius);
    queue_draw();
}

void RoundedBkg::setDark(bool dark) {
    dark_ = dark;
    queue_draw();
}

bool RoundedBkg::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const PadTint t = dark_ ? kPadTintDark : kPadTintLight;
    cr->save();
    roundedRectPath(cr, {0, 0, double(get_allocated_width()), double(get_allocated_height())}, radius_);
    cr->set_source_rgba(t.r, t.g, t.b, t.a);
    cr->fill();
    cr->restore();
    return RectLayout::on_draw(cr);
}

} // namespace tav
