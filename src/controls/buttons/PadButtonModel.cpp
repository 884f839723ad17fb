/*
 * Decides the pad button's layout and colours and what its pointer events mean, without touching a
 * widget. The PadButtonPress calls change its state and return what the caller has to show or
 * report. Two facts about a press are kept apart: mouseDown governs the on/off look and ends when
 * the pointer leaves, while tracking_ governs drags and clicks and lasts until the release or a
 * broken grab.
 */
#include "controls/buttons/PadButtonModel.hpp"

#include <cmath>

namespace tav {

FlatButtonLayout layoutPadButton(const FlatButtonLayoutInput& in, Point currentIconOrigin) {
    FlatButtonLayoutInput plain = in;
    plain.iconPadding = 0;
    plain.titleOffset = {};
    FlatButtonLayout l = layoutFlatButton(plain);
    const double W = in.bounds.width, H = in.bounds.height;
    switch (in.imagePosition) {
    case ImagePosition::imageLeft:
    case ImagePosition::imageRight:
    case ImagePosition::imageBelow:
    case ImagePosition::imageAbove:
        break;
    case ImagePosition::imageOnly:
        // Rounded to whole units: a 16 wide icon in 41 gives 12.5 and lands at 13.
        l.icon.x = std::round((W - in.icon.width) / 2);
        l.icon.y = std::round((H - in.icon.height) / 2);
        l.title.x = 0;
        l.title.y = 0;
        break;
    default:
        l.icon.x = currentIconOrigin.x;
        l.icon.y = currentIconOrigin.y;
        break;
    }
    return l;
}

FlatButtonAppearance padButtonAppearance(const PadButtonColors& c, bool on, bool hasAltImage) {
    FlatButtonAppearance a;
    a.background = on ? c.activeButtonColor : c.buttonColor;
    a.border = on ? c.activeBorderColor : c.borderColor;
    a.text = on ? c.activeTextColor : c.textColor;
    if (hasAltImage) {
        a.icon = on ? Rgba::clear() : c.iconColor;
        a.altIcon = on ? c.activeIconColor : Rgba::clear();
    } else {
        a.icon = on ? c.activeIconColor : c.iconColor;
    }
    // Without both a radius and an opacity the glow is left as constructed.
    if (c.glowRadius > 0 && c.glowOpacity > 0) a.glow = on ? c.activeIconColor : Rgba::clear();
    return a;
}

PadButtonPress::Press PadButtonPress::press(bool enabled, Point root, Point windowOrigin) {
    Press p;
    if (enabled) {
        mouseDown = true;
        // Flipped rather than set: a momentary button flips back at the release, another keeps the
        // new state until the next press.
        on = !on;
        p.flipped = true;
    }
    if (!draggable) {
        p.leftClick = true;
        return p;
    }
    tracking_ = true;
    // Both starting points are kept so that motion() works from the press and adds up no rounding.
    // Pressed at (100, 50) with the window at (10, 10), a motion to (103, 52) puts the window at
    // (13, 12).
    pressRoot_ = root;
    windowOrigin_ = windowOrigin;
    if (isDragging) {
        isDragging = false;
        p.staleDragEnded = true;
    }
    return p;
}

PadButtonPress::Motion PadButtonPress::motion(Point root) {
    Motion m;
    if (!tracking_) return m;
    if (!isDragging) {
        isDragging = true;
        m.dragStarted = true;
    }
    // Root deltas: widget coordinates would move with the window.
    m.windowOrigin = Point{windowOrigin_.x + root.x - pressRoot_.x, windowOrigin_.y + root.y - pressRoot_.y};
    return m;
}

PadButtonPress::Release PadButtonPress::release() {
    Release r;
    // Leaving the button has already flipped the state back and cleared mouseDown, so a release
    // outside doesn't flip it again.
    if (mouseDown) {
        mouseDown = false;
        if (momentary) {
            on = !on;
            r.flipped = true;
        }
    }
    if (!tracking_) return r;
    tracking_ = false;
    r.clicked = true;
    if (isDragging) {
        isDragging = false;
        r.dragEnded = true;
    } else {
        r.leftClick = true;
    }
    return r;
}

bool PadButtonPress::enter() {
    if (!mouseDown) return false;
    on = !on;
    return true;
}

bool PadButtonPress::exit() {
    if (!mouseDown) return false;
    on = !on;
    // Stops release() and a later enter() from flipping again. tracking_ stays set, so a drag goes
    // on outside the button.
    mouseDown = false;
    return true;
}

PadButtonPress::Release PadButtonPress::grabBroken() {
    Release r;
    r.flipped = exit();
    // With tracking off, later motions move nothing and a late release doesn't click.
    tracking_ = false;
    if (isDragging) {
        isDragging = false;
        r.dragEnded = true;
    }
    return r;
}

} // namespace tav
