/*
 * Draws an on/off switch and glides it between the geometries its model computes. Setters and
 * pointer events change model_ and then call redraw(), which sets the shared animator moving
 * shown_ towards the new target; on_draw() paints shown_ and never the target. The animation is
 * filed under the widget and one key, so that redraw() can ask where it is heading and a resize or
 * the destructor can stop it.
 */
#include "controls/buttons/NSSwitch.hpp"

#include "controls/Animator.hpp"
#include "controls/ImageOperations.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

const std::string kLayersKey = "switch.layers";
constexpr double kGlide = 0.25;

// The order of the ten numbers must match applyValue(). The track's corner radius and background
// are left out because redraw() sets them directly.
AnimationValue toValue(const SwitchGeometry& g) {
    const Rgba& c = g.trackBorderColor;
    return {g.knob.x,           g.knob.y, g.knob.width, g.knob.height, g.knobCornerRadius,
            g.trackBorderWidth, c.red,    c.green,      c.blue,        c.alpha};
}

void applyValue(SwitchGeometry& g, const AnimationValue& v) {
    g.knob = {v[0], v[1], v[2], v[3]};
    g.knobCornerRadius = v[4];
    g.trackBorderWidth = v[5];
    g.trackBorderColor = {v[6], v[7], v[8], v[9]};
}

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, const Rgba& c) {
    cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
}

} // namespace

NSSwitch::NSSwitch() {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    set_can_focus(false);
    // The false connects the handler ahead of the default one; grabBroken() returns false so that
    // the event goes on to the others.
    signal_grab_broken_event().connect(sigc::mem_fun(*this, &NSSwitch::grabBroken), false);
    shown_ = targetGeometry();
}

// The animation's closure holds this, so it must not run after the switch is gone.
NSSwitch::~NSSwitch() { Animator::shared().stop(gobj(), kLayersKey); }

void NSSwitch::setOn(bool on) {
    model_.on = on;
    redraw();
}

void NSSwitch::setTintColor(const Rgba& color) {
    model_.tintColor = color;
    redraw();
}

SwitchGeometry NSSwitch::targetGeometry() const {
    return model_.geometry({double(get_allocated_width()), double(get_allocated_height())});
}

void NSSwitch::redraw() {
    const SwitchGeometry target = targetGeometry();
    // The track's corners and colour follow the size at once; the knob and the border glide.
    shown_.trackCornerRadius = target.trackCornerRadius;
    shown_.trackBackgroundColor = target.trackBackgroundColor;
    const AnimationValue to = toValue(target);
    auto& animator = Animator::shared();
    const auto running = animator.targetValue(gobj(), kLayersKey);
    // While a glide runs, the new target is compared with where the glide is heading, otherwise
    // with what is shown. Repeated calls for one target therefore don't restart it, while a change
    // halfway starts a new glide from the geometry on screen.
    if (running ? *running != to : toValue(shown_) != to) {
        animator.animate(gobj(), kLayersKey, toValue(shown_), to, kGlide, timingDefault(),
                         [this](const AnimationValue& v) {
                             applyValue(shown_, v);
                             queue_draw();
                         });
    }
    // Needed even without a glide, for the track colour and corners set above.
    queue_draw();
}

void NSSwitch::on_size_allocate(Gtk::Allocation& allocation) {
    Gtk::DrawingArea::on_size_allocate(allocation);
    const Size size{double(allocation.get_width()), double(allocation.get_height())};
    if (size == allocatedSize_) return;
    // A new size lands at once; only state changes glide.
    allocatedSize_ = size;
    // Stopped before shown_ is set, or the next animation step would put back a geometry meant for
    // the old size.
    Animator::shared().stop(gobj(), kLayersKey);
    shown_ = targetGeometry();
}

Gtk::SizeRequestMode NSSwitch::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

void NSSwitch::get_preferred_width_vfunc(int& minimum, int& natural) const {
    minimum = natural = int(SwitchModel::kIntrinsicSize.width);
}

void NSSwitch::get_preferred_height_vfunc(int& minimum, int& natural) const {
    minimum = natural = int(SwitchModel::kIntrinsicSize.height);
}

bool NSSwitch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const Rect track{0, 0, double(get_allocated_width()), double(get_allocated_height())};
    const SwitchGeometry& g = shown_;
    roundedRectPath(cr, track, g.trackCornerRadius);
    setSource(cr, g.trackBackgroundColor);
    cr->fill();
    // The border lies inside the track and follows its corners; a border of the track's height fills it.
    const double b = std::min(g.trackBorderWidth, std::min(track.width, track.height) / 2);
    if (b > 0) {
        roundedRectPath(cr, track, g.trackCornerRadius);
        const Rect inner{b, b, track.width - 2 * b, track.height - 2 * b};
        // With both outlines in one path, the even-odd rule fills just the ring between them. At
        // 52 by 32 the off border gives b = 1 and a ring. The on border of 32 is capped to b = 16,
        // the inner height becomes 0, no inner outline is added and the whole track is filled.
        if (inner.width > 0 && inner.height > 0) roundedRectPath(cr, inner, g.trackCornerRadius - b);
        cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
        setSource(cr, g.trackBorderColor);
        cr->fill();
        cr->set_fill_rule(Cairo::FILL_RULE_WINDING);
    }
    // Painted last so that the knob lies on top of the track and its border.
    roundedRectPath(cr, g.knob, g.knobCornerRadius);
    setSource(cr, Rgba::white());
    cr->fill();
    return true;
}

bool NSSwitch::on_button_press_event(GdkEventButton* event) {
    // A quick second click arrives as a plain press followed by a double-click event: only the plain one counts.
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return true;
    model_.press();
    redraw();
    return true;
}

bool NSSwitch::on_button_release_event(GdkEventButton* event) {
    if (event->button != 1) return true;
    // The implicit grab brings the release here even when the pointer left the switch.
    if (!model_.release()) return true;
    redraw();
    // Called after the toggle and the redraw, so a handler may call setOn() to turn the switch
    // back, which starts a glide from wherever it is.
    if (onSwitch) onSwitch(*this);
    return true;
}

bool NSSwitch::grabBroken(GdkEventGrabBroken*) {
    if (!model_.pressed) return false;
    // Clearing the press also means that a release arriving later toggles nothing.
    model_.cancel();
    redraw();
    return false;
}

} // namespace tav
