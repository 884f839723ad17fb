/*
 * Turns pointer events and property changes into what a layered button draws. A left press,
 * release or crossing first goes to press_, which decides whether the on state flips. If it does,
 * setOn swaps the image and updateAppearance sends the colours of that state to layers_. The
 * setters store a value, then refresh the colours, rebuild the icon, lay the content out again or
 * queue a redraw, depending on what the value affects. on_draw paints from the results kept by
 * updateIcon, so a changed image shows only after an icon rebuild.
 */
#include "controls/buttons/FlatButton.hpp"

#include "platform/ModifierFlags.hpp"

#include <glib.h>

#include <cmath>

namespace tav {

FlatButton::FlatButton(Rect frame) : LayeredButton(frame, Gdk::EventMask(0)) {
    press_.mouseDownTime = now();
    // Goes through the setter because that also runs refreshAppearance, which gives the layers
    // their first set of colours.
    setMomentary(true);
    updateIcon();
}

// The monotonic clock counts microseconds, hence the division to get the seconds that kClickLimit
// is measured in. A change of the wall clock during a press can't distort the click time.
double FlatButton::now() { return double(g_get_monotonic_time()) / 1e6; }

void FlatButton::setMomentary(bool value) {
    press_.momentary = value;
    refreshAppearance();
}
void FlatButton::setGlowRadius(double value) {
    colors_.glowRadius = value;
    refreshAppearance();
}
void FlatButton::setGlowOpacity(float value) {
    colors_.glowOpacity = value;
    refreshAppearance();
}
void FlatButton::setCornerRadius2(Rect radii) {
    cornerMask_ = radii;
    queue_draw();
}
void FlatButton::setBorderColor(Rgba c) {
    colors_.borderColor = c;
    refreshAppearance();
}
void FlatButton::setBorderActiveColor(Rgba c) {
    colors_.borderActiveColor = c;
    refreshAppearance();
}
void FlatButton::setButtonColor(Rgba c) {
    colors_.buttonColor = c;
    refreshAppearance();
}
void FlatButton::setButtonActiveColor(Rgba c) {
    colors_.buttonActiveColor = c;
    refreshAppearance();
}
void FlatButton::setIconOnImage(std::optional<Image> image) {
    iconOnImage_ = std::move(image);
    updateIcon();
}
void FlatButton::setIconOffImage(std::optional<Image> image) {
    iconOffImage_ = std::move(image);
    updateIcon();
}
void FlatButton::setIconShouldResize(bool value) {
    if (value == iconShouldResize_) return;
    iconShouldResize_ = value;
    updateIcon();
}
void FlatButton::setIconInset(double value) {
    if (value == iconInset_) return;
    iconInset_ = value;
    updateIcon();
}
void FlatButton::setIconColor(std::optional<Rgba> c) {
    // updateIcon fixes iconTinted_ from whether a colour is present, so gaining or losing the
    // colour needs a rebuild. Replacing one colour with another only needs the refresh below.
    const bool rebuild = !c || !colors_.iconColor;
    colors_.iconColor = c;
    if (rebuild) updateIcon();
    refreshAppearance();
}
void FlatButton::setIconActiveColor(std::optional<Rgba> c) {
    const bool rebuild = !c || !colors_.iconActiveColor;
    colors_.iconActiveColor = c;
    if (rebuild) updateIcon();
    refreshAppearance();
}
void FlatButton::setIconPadding(double value) {
    iconPadding_ = value;
    layoutContent();
}
void FlatButton::setIconAltColor(std::optional<Rgba> c) {
    colors_.iconAltColor = c;
    refreshAppearance();
}
void FlatButton::setIconAltActiveColor(std::optional<Rgba> c) {
    colors_.iconAltActiveColor = c;
    refreshAppearance();
}
void FlatButton::setIconAltFrame(Rect frame) {
    iconAltFrame_ = frame;
    layoutContent();
}
void FlatButton::setTextColor(Rgba c) {
    colors_.textColor = c;
    refreshAppearance();
}
void FlatButton::setTextActiveColor(Rgba c) {
    colors_.textActiveColor = c;
    refreshAppearance();
}
void FlatButton::setTitleOffset(Point offset) {
    titleOffset_ = offset;
    layoutContent();
}

void FlatButton::setFrame(Rect frame) {
    frame_ = frame;
    set_size_request(int(std::round(frame.width)), int(std::round(frame.height)));
    layoutContent();
}

// Sets the state directly, without touching mouseDown or calling a click closure. The image is
// swapped only when an off image exists; otherwise the button keeps its one image in both states.
// The swap comes before updateAppearance because that tests image_ to decide whether the icon
// layers get a colour.
void FlatButton::setOn(bool on) {
    press_.on = on;
    if (iconOffImage_) setImage(on ? iconOnImage_ : iconOffImage_);
    updateAppearance(press_.on);
}

// The input is a copy, so the button's own padding and title offset can replace whatever the
// caller filled in.
FlatButtonLayout FlatButton::arrange(FlatButtonLayoutInput in) const {
    in.iconPadding = iconPadding_;
    in.titleOffset = titleOffset_;
    return layoutFlatButton(in);
}

void FlatButton::updateIcon() {
    // Returning before the counter keeps iconBuilds_ a count of real rebuilds. It also keeps a
    // zero-sized image away from the sizing and mask code.
    if (!image_ || image_->size().width <= 0 || image_->size().height <= 0) return;
    ++iconBuilds_;
    Size frame = frame_.size();
    // The allocation stands in only when neither side of the frame is positive; a frame with one
    // positive side is used as it is.
    if (frame.width <= 0 && frame.height <= 0) frame = {double(get_allocated_width()), double(get_allocated_height())};
    const Size s = flatButtonIconSize(image_->size(), iconShouldResize_, iconInset_, frame);
    const Rect proposed{0, 0, s.width, s.height};
    // The mask takes the image's own size, not the fitted size s, which reaches it only through
    // the proposed rectangle.
    iconMask_ = flatButtonIconMask(proposed, image_->size(), imageOffset);
    iconSize_ = s;
    iconShown_ = image_;
    iconTinted_ = bool(colors_.iconColor);
    if (alternateImage_) {
        altShown_ = alternateImage_;
        layoutContent();
    }
    layoutContent();
}

void FlatButton::updateAppearance(bool on) {
    // The target state picks the duration: with the defaults, turning on takes 0 s and shows at
    // once, while turning off fades over 0.1 s.
    layers_.show(flatButtonAppearance(colors_, on, bool(image_), bool(alternateImage_)),
                 on ? animOnDuration : animOffDuration);
}

bool FlatButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    ButtonLayers::Content c = layeredContent();
    if (cornerMask_) {
        c.cornerRadii = cornerMask_;
        c.cornerFrame = frame_.size();
        if (c.cornerFrame.width <= 0 && c.cornerFrame.height <= 0)
            c.cornerFrame = {double(get_allocated_width()), double(get_allocated_height())};
    }
    // The content holds bare pointers into this button's members. They need to last only for the
    // paint call below.
    c.icon = iconShown_ ? &*iconShown_ : nullptr;
    c.iconMask = iconMask_;
    c.iconTinted = iconTinted_;
    c.altIcon = altShown_ ? &*altShown_ : nullptr;
    c.altIconFrame = iconAltFrame_;
    c.borderWidth = borderWidth;
    c.glowRadius = colors_.glowRadius;
    c.glowOpacity = colors_.glowOpacity;
    layers_.paint(cr, c);
    return true;
}

bool FlatButton::on_button_press_event(GdkEventButton* event) {
    // Returning false lets GTK offer the event to the parent widget, so a disabled button doesn't
    // swallow the press.
    if (!enabled_) return false;
    if (event->type != GDK_BUTTON_PRESS) return true; // double and triple clicks follow an ordinary press
    if (event->button == 1)
        mouseDownEvent(event);
    else if (event->button == 3)
        rightMouseDownEvent(event);
    return true;
}

bool FlatButton::on_button_release_event(GdkEventButton* event) {
    if (!enabled_) return false;
    if (event->button == 1) mouseUpEvent(event);
    return true;
}

bool FlatButton::on_enter_notify_event(GdkEventCrossing*) {
    if (press_.enter()) setOn(press_.on);
    return false;
}

bool FlatButton::on_leave_notify_event(GdkEventCrossing*) {
    // Leaving with the button held takes back the flip made by the press and ends that press, so a
    // release outside reports no click.
    if (press_.exit()) setOn(press_.on);
    return false;
}

void FlatButton::mouseDownEvent(GdkEventButton* event) {
    const auto state = GdkModifierType(event->state);
    std::uint32_t flags = ModifierFlags::macFlags(ModifierFlags::carbonMask(state));
    // Caps Lock is added separately because the press rules expect it among the flags.
    if (state & GDK_LOCK_MASK) flags |= ModifierFlags::kCapsLock;
    switch (press_.press(flags, enabled_, now())) {
    case FlatButtonPress::PressResult::rightClick:
        rightMouseDownEvent(event);
        break;
    case FlatButtonPress::PressResult::pressed:
        // press_ has already flipped its state. setOn stores the same value again and is called
        // for the image and the colours.
        setOn(press_.on);
        break;
    case FlatButtonPress::PressResult::ignored:
        break;
    }
}

// Reached from the third mouse button and from a Control press with the first. Neither marks the
// mouse as down, so the release that follows produces no left click of its own.
void FlatButton::rightMouseDownEvent(GdkEventButton* event) {
    if (onRightClick) onRightClick(*this, reinterpret_cast<GdkEvent*>(event));
}

void FlatButton::mouseUpEvent(GdkEventButton* event) {
    const auto r = press_.release(now());
    if (r.flipped) setOn(press_.on);
    // The closure runs after the flip, so a momentary button is already back in its earlier state
    // when the closure reads isOn().
    if (r.click && onLeftClick) onLeftClick(*this, reinterpret_cast<GdkEvent*>(event));
}

} // namespace tav
