/*
 * Keeps the colours of a button's layers, tweens them on the shared Animator and paints the button
 * from them. model_ holds the colour each layer is heading for, shown_ the one on screen at the
 * moment. show() ends the running tweens and starts new ones towards an appearance; every tween
 * step updates shown_ and queues a redraw, and paint() reads the colours back through shown().
 */
#include "controls/buttons/ButtonLayers.hpp"

#include "controls/Animator.hpp"
#include "controls/ImageOperations.hpp"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// removeAnimations() walks this list, so a layer left out would keep its tween running.
constexpr ButtonLayers::Layer kLayers[] = {ButtonLayers::Layer::background, ButtonLayers::Layer::border,
                                           ButtonLayers::Layer::icon, ButtonLayers::Layer::altIcon,
                                           ButtonLayers::Layer::glow};

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, const Rgba& c) {
    cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
}

// Paints the image into `box`: in its own colours, or as `tint` seen through its alpha.
// The pixels fit the screen's scale factor, so an image stays sharp on a doubled screen.
void paintImage(const Cairo::RefPtr<Cairo::Context>& cr, const Image& image, const Rect& box,
                const std::optional<Rgba>& tint, int scale) {
    // An empty box would also give a zero scale, which puts the cairo context into an error state.
    if (!image.hasPixels() || box.width <= 0 || box.height <= 0) return;
    const auto surface = image.surfaceForScale(scale);
    cr->save();
    cr->rectangle(box.x, box.y, box.width, box.height);
    cr->clip();
    cr->translate(box.x, box.y);
    // Maps surface pixels onto the box: a 32 pixel wide surface in a box 16 wide is drawn at scale
    // 0.5.
    cr->scale(box.width / surface->get_width(), box.height / surface->get_height());
    if (tint) {
        setSource(cr, *tint);
        cr->mask(surface, 0, 0);
    } else {
        cr->set_source(surface, 0, 0);
        cr->paint();
    }
    cr->restore();
}

} // namespace

// A distinct name per layer lets the tweens run side by side on one widget; starting and stopping
// must use the same name.
const char* ButtonLayers::key(Layer layer) {
    switch (layer) {
    case Layer::background:
        return "backgroundColor";
    case Layer::border:
        return "borderColor";
    case Layer::icon:
        return "icon.backgroundColor";
    case Layer::altIcon:
        return "alternateIcon.backgroundColor";
    case Layer::glow:
        return "container.shadowColor";
    }
    return "";
}

void ButtonLayers::animate(Layer layer, const Rgba& target, double duration) {
    const size_t i = size_t(layer);
    // The model already holds the target while a tween runs, so asking for the same colour again
    // does not restart it.
    if (model_[i] == target) return;
    // An icon colour never set tweens in from transparent.
    const Rgba from = model_[i].value_or(Rgba{target.red, target.green, target.blue, 0});
    model_[i] = target;
    // The step lambda captures this, so the tweens must be stopped before this object goes away.
    Animator::shared().animate(widget_.gobj(), key(layer), {from.red, from.green, from.blue, from.alpha},
                               {target.red, target.green, target.blue, target.alpha}, duration, timingLinear(),
                               [this, i](const AnimationValue& v) {
                                   shown_[i] = Rgba{v[0], v[1], v[2], v[3]};
                                   widget_.queue_draw();
                               });
}

ButtonLayers::Colors ButtonLayers::shown() const {
    auto plain = [&](Layer layer) { return shown_[size_t(layer)].value_or(Rgba::clear()); };
    // Icon colours stay optional so paint() can tell one never set, and skip it, from a
    // transparent one.
    return {plain(Layer::background), plain(Layer::border), shown_[size_t(Layer::icon)], shown_[size_t(Layer::altIcon)],
            plain(Layer::glow)};
}

void ButtonLayers::removeAnimations() {
    auto& animator = Animator::shared();
    for (Layer layer : kLayers)
        animator.stop(widget_.gobj(), key(layer));
    // Without its animation a layer shows its model value.
    shown_ = model_;
}

void ButtonLayers::show(const FlatButtonAppearance& a, double duration) {
    // A tween cut off half-way jumps to its target here, so the next one starts from that colour
    // and not from the one last drawn.
    removeAnimations();
    animate(Layer::background, a.background, duration);
    animate(Layer::border, a.border, duration);
    text = a.text;
    // Without a colour in the appearance, the layer keeps the one it already has.
    if (a.icon) animate(Layer::icon, *a.icon, duration);
    if (a.altIcon) animate(Layer::altIcon, *a.altIcon, duration);
    if (a.glow) animate(Layer::glow, *a.glow, duration);
    widget_.queue_draw();
}

void ButtonLayers::paint(const Cairo::RefPtr<Cairo::Context>& cr, const Content& c) {
    const double W = widget_.get_allocated_width(), H = widget_.get_allocated_height();
    const int scale = std::max(1, widget_.get_scale_factor());
    cr->save();
    if (c.cornerRadii) {
        // The Rect serves as four plain numbers here: its fields are the corner radii, not a
        // position and size.
        const double r1 = c.cornerRadii->x, r2 = c.cornerRadii->y, r3 = c.cornerRadii->width,
                     r4 = c.cornerRadii->height;
        roundedRectPath(cr, {0, 0, c.cornerFrame.width, c.cornerFrame.height}, r1, r2, r3, r4);
        cr->clip();
    }
    cr->rectangle(0, 0, W, H);
    cr->clip();
    const Colors shown = this->shown();
    setSource(cr, shown.background);
    cr->paint();

    const Rect& icon = c.iconFrame;
    if (c.icon && shown.glow.alpha > 0 && c.glowRadius > 0 && c.glowOpacity > 0) {
        // A cheap blur: the icon's silhouette painted around itself within the radius.
        Rgba glow = shown.glow;
        const int steps = 8;
        // Each of the eight copies gets an eighth of the strength: alpha 1 at opacity 0.8 gives
        // 0.1 each. Where all overlap on an opaque icon they blend to about 0.57, not 0.8.
        glow.alpha *= c.glowOpacity / steps;
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * M_PI * i / steps;
            Rect shifted = icon;
            // Copies sit on a circle of half the radius, so radius 4 shifts each by 2.
            shifted.x += std::cos(a) * c.glowRadius / 2;
            shifted.y += std::sin(a) * c.glowRadius / 2;
            paintImage(cr, *c.icon, shifted, glow, scale);
        }
    }
    if (c.icon) {
        // The mask is relative to the icon frame: an icon at x 10 with a mask at x 2 is painted
        // from 12.
        const Rect mask{icon.x + c.iconMask.x, icon.y + c.iconMask.y, c.iconMask.width, c.iconMask.height};
        if (!c.iconTinted)
            paintImage(cr, *c.icon, mask, std::nullopt, scale);
        else if (shown.icon)
            paintImage(cr, *c.icon, mask, shown.icon, scale);
    }
    if (c.altIcon && shown.altIcon) {
        const Rect alt{icon.x + c.altIconFrame.x, icon.y + c.altIconFrame.y, c.altIconFrame.width,
                       c.altIconFrame.height};
        paintImage(cr, *c.altIcon, alt, shown.altIcon, scale);
    }
    if (c.title && !c.title->empty()) {
        auto layout = widget_.create_pango_layout(*c.title);
        layout->set_font_description(c.font);
        setSource(cr, text);
        // Only the frame's origin is used; the title is neither wrapped nor cut to its width.
        cr->move_to(c.titleFrame.x, c.titleFrame.y);
        layout->show_in_cairo_context(cr);
    }
    // The border lies above the content and inside the bounds.
    if (c.borderWidth > 0 && shown.border.alpha > 0) {
        setSource(cr, shown.border);
        cr->set_line_width(c.borderWidth);
        // A stroke is centred on its path, so the path is inset by half the width: a border of 2
        // runs at 1 and covers 0 to 2. Any rounded clip still applies and trims its corners.
        cr->rectangle(c.borderWidth / 2, c.borderWidth / 2, W - c.borderWidth, H - c.borderWidth);
        cr->stroke();
    }
    cr->restore();
}

} // namespace tav
