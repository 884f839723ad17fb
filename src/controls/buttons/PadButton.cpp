/*
 * Translates pointer events into the pad button's colours, window drags and callbacks. Left
 * presses, motions, releases and crossings go to press_, which updates its state and returns
 * flags; the handlers then recolour through flip() before they report, so a callback already sees
 * the new state. window_ supplies the origin a drag starts from and carries out the moves, and
 * layers_ does the painting.
 */
#include "controls/buttons/PadButton.hpp"

namespace tav {

// The motion mask delivers motion only while the left button is held, so plain hovering sends
// none.
PadButton::PadButton(Rect frame) : LayeredButton(frame, Gdk::BUTTON1_MOTION_MASK) {
    signal_grab_broken_event().connect(sigc::mem_fun(*this, &PadButton::grabBroken), false);
    setImageOffset(Size{0, 0});
    // press_ is momentary already; the call also gives layers_ its first colours.
    setMomentary(true);
}

void PadButton::setMomentary(bool value) {
    press_.momentary = value;
    updateAppearance(press_.on);
}

void PadButton::setButtonColor(const Rgba& c) {
    colors_.buttonColor = c;
    updateAppearance(press_.on);
}

void PadButton::setActiveButtonColor(const Rgba& c) {
    colors_.activeButtonColor = c;
    updateAppearance(press_.on);
}

void PadButton::setImageOffset(std::optional<Size> offset) {
    imageOffset_ = offset;
    updateIcon();
}

void PadButton::updateIcon() {
    if (!image_) return;
    const Size s = image_->size();
    iconSize_ = s;
    iconMask_ = flatButtonIconMask({0, 0, s.width, s.height}, s, imageOffset_);
    if (alternateImage_) altFrame_ = {0, 0, alternateImage_->size().width, alternateImage_->size().height};
    layoutContent();
}

FlatButtonLayout PadButton::arrange(FlatButtonLayoutInput in) const {
    // The new layout isn't stored until this returns, so iconFrame() is still the previous one.
    return layoutPadButton(in, iconFrame().origin());
}

void PadButton::updateAppearance(bool on) {
    // The duration belongs to the state being entered: by default on shows at once and off fades
    // over 0.1 s.
    layers_.show(padButtonAppearance(colors_, on, bool(alternateImage_)),
                 on ? onAnimationDuration : offAnimationDuration);
}

bool PadButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    ButtonLayers::Content c = layeredContent();
    // Points into the optional, which stays unchanged for the length of the paint call.
    c.icon = image_ ? &*image_ : nullptr;
    c.iconMask = iconMask_;
    c.iconTinted = true; // the icon always shows its colour through the image
    c.altIcon = alternateImage_ ? &*alternateImage_ : nullptr;
    c.altIconFrame = altFrame_;
    c.glowRadius = colors_.glowRadius;
    c.glowOpacity = colors_.glowOpacity;
    layers_.paint(cr, c);
    return true;
}

// press_ has already changed `on`; this only brings the colours into line.
void PadButton::flip(bool flipped) {
    if (flipped) updateAppearance(press_.on);
}

void PadButton::report(const Callback& callback, GdkEvent* event) {
    if (callback) callback(*this, event);
}

bool PadButton::on_button_press_event(GdkEventButton* event) {
    // Returning false lets the press travel on to the parent widgets.
    if (!enabled_) return false;
    auto* e = reinterpret_cast<GdkEvent*>(event);
    if (event->type != GDK_BUTTON_PRESS) return true; // double and triple clicks follow an ordinary press
    if (event->button == 3) {
        report(onRightClick, e);
        return true;
    }
    if (event->button != 1) return true;
    // Root coordinates, because the window under the pointer moves during the drag.
    const auto p = press_.press(enabled_, {event->x_root, event->y_root}, window_.origin());
    flip(p.flipped);
    // At most one of these two reports is made: a stale drag ends only on a draggable button, and
    // a click at the press comes only from one that isn't.
    if (p.staleDragEnded) report(onDraggingEnd, e);
    if (p.leftClick) report(onLeftClick, e);
    return true;
}

bool PadButton::on_motion_notify_event(GdkEventMotion* event) {
    const auto m = press_.motion({event->x_root, event->y_root});
    // Reported before the window makes its first move.
    if (m.dragStarted) report(onDraggingStart, reinterpret_cast<GdkEvent*>(event));
    if (m.windowOrigin) window_.moveTo(*m.windowOrigin);
    return true;
}

bool PadButton::on_button_release_event(GdkEventButton* event) {
    if (event->button != 1) return true;
    auto* e = reinterpret_cast<GdkEvent*>(event);
    const auto r = press_.release();
    flip(r.flipped);
    // A tracked press ends in either a drag end or a left click, and the platform click comes
    // after it. Without a tracked press all three flags are false.
    if (r.dragEnded) report(onDraggingEnd, e);
    if (r.leftClick) report(onLeftClick, e);
    if (r.clicked) clicked_.emit();
    return true;
}

bool PadButton::on_enter_notify_event(GdkEventCrossing* event) {
    flip(press_.enter());
    mouseInside_ = true;
    report(onMouseEnter, reinterpret_cast<GdkEvent*>(event));
    return false;
}

bool PadButton::on_leave_notify_event(GdkEventCrossing* event) {
    flip(press_.exit());
    // Updated before the report, so the callback reads the new mouseInside().
    mouseInside_ = false;
    report(onMouseLeft, reinterpret_cast<GdkEvent*>(event));
    return false;
}

bool PadButton::grabBroken(GdkEventGrabBroken* event) {
    const auto r = press_.grabBroken();
    flip(r.flipped);
    if (r.dragEnded) report(onDraggingEnd, reinterpret_cast<GdkEvent*>(event));
    return false;
}

} // namespace tav
