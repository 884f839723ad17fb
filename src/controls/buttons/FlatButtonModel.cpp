/*
 * Computes the flat button's layout, icon size, mask and colours as plain functions of their
 * inputs, and keeps the press state in a small state machine. Only FlatButtonPress remembers
 * anything between calls: press starts a hold, and exit or release ends it. Its results tell the
 * caller whether to redraw and whether to report a click.
 */
#include "controls/buttons/FlatButtonModel.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {
double R(double v) { return std::round(v); }
} // namespace

FlatButtonLayout layoutFlatButton(const FlatButtonLayoutInput& in) {
    const double W = in.bounds.width, H = in.bounds.height;
    const double iw = in.icon.width, ih = in.icon.height, tw = in.title.width, th = in.title.height;
    const double p = in.iconPadding, ox = in.titleOffset.x, oy = in.titleOffset.y;
    // A third of the free space, rounded. With W 100, an icon 16 wide and a title 50 wide, 34 / 3
    // gives 11: imageLeft without padding puts the icon at 11 and the title at 100 - 50 - 6 = 44.
    // It turns negative when the content is wider than the button.
    const double gx = R((W - (iw + tw)) / 3);
    const double gy = R((H - (ih + th)) / 3);
    Point icon, title;
    switch (in.imagePosition) {
    case ImagePosition::imageLeft:
        icon = {gx + p, R((H - ih) / 2)};
        title = {W - tw - 6 + p + ox, R((H - th) / 2) + oy};
        break;
    case ImagePosition::imageRight:
        icon = {W - iw - gx - p, R((H - ih) / 2)};
        title = {2 - p + ox, R((H - th) / 2) + oy};
        break;
    case ImagePosition::imageBelow:
        icon = {R((W - iw) / 2), H - gy - ih};
        title = {R((W - tw) / 2) + ox, 2 + oy};
        break;
    case ImagePosition::imageAbove:
        icon = {R((W - iw) / 2), gy};
        title = {R((W - tw) / 2) + ox, H - th - 2 + oy};
        break;
    // Takes in the positions without a case above. Here the title offset moves the icon, and the
    // title stays centred.
    default:
        icon = {R((W - iw) / 2) + p + ox, R((H - ih) / 2) + oy};
        title = {R((W - tw) / 2), R((H - th) / 2)};
        break;
    }
    return {{icon.x, icon.y, iw, ih}, {title.x, title.y, tw, th}};
}

Size flatButtonIconSize(Size image, bool shouldResize, double inset, Size frame) {
    Size s = image;
    if (shouldResize && image.width > 0 && image.height > 0) {
        // The smaller ratio keeps the proportions and fits both sides. A 32 by 16 image in a 24 by
        // 24 frame with inset 2 gets min(20 / 32, 20 / 16) = 0.625, so 20 by 10. The factor may
        // exceed 1, which enlarges small images.
        const double f = std::min((frame.width - 2 * inset) / image.width, (frame.height - 2 * inset) / image.height);
        s = {s.width * f, s.height * f};
    }
    // A frame narrower than twice the inset would give a negative size.
    if (!(s.width >= 1)) s.width = 1;
    // The negated test also turns a NaN into 1, which a plain "less than 1" would let through.
    if (!(s.height >= 1)) s.height = 1;
    return s;
}

Rect flatButtonIconMask(Rect proposed, Size image, std::optional<Size> imageOffset) {
    if (!imageOffset) return proposed;
    // Half the offset goes on each side: a 20 by 20 image with offset 4 by 6 gives origin (2, 3)
    // and size 16 by 14.
    return {imageOffset->width / 2, imageOffset->height / 2, image.width - imageOffset->width,
            image.height - imageOffset->height};
}

FlatButtonAppearance flatButtonAppearance(const FlatButtonColors& c, bool on, bool hasImage, bool hasAltImage) {
    FlatButtonAppearance a;
    a.background = on ? c.buttonActiveColor : c.buttonColor;
    a.border = on ? c.borderActiveColor : c.borderColor;
    a.text = on ? c.textActiveColor : c.textColor;
    if (hasImage) a.icon = on ? c.iconActiveColor : c.iconColor;
    if (hasImage && hasAltImage) a.altIcon = on ? c.iconAltActiveColor : c.iconAltColor;
    // The glow borrows the active icon colour. The off state names a clear colour instead of
    // leaving the entry absent, because an absent one would keep the glow lit.
    if (c.glowRadius > 0 && c.glowOpacity > 0 && c.iconActiveColor) a.glow = on ? *c.iconActiveColor : Rgba::clear();
    return a;
}

// Only the upper 16 bits count: 0x40001 still passes, while 0x60000 carries a second flag and
// fails.
bool isControlOnly(std::uint32_t eventFlags) { return (eventFlags & 0xFFFF0000u) == 0x40000u; }

FlatButtonPress::PressResult FlatButtonPress::press(std::uint32_t eventFlags, bool enabled, double now) {
    // Tested before the enabled check and before any change, so a Control press leaves the on
    // state and the hold alone.
    if (isControlOnly(eventFlags)) return PressResult::rightClick;
    if (!enabled) return PressResult::ignored;
    mouseDown = true;
    mouseDownTime = now;
    on = !on;
    return PressResult::pressed;
}

bool FlatButtonPress::enter() {
    if (!mouseDown) return false;
    on = !on;
    return true;
}

bool FlatButtonPress::exit() {
    if (!mouseDown) return false;
    on = !on;
    // Ending the hold here makes a later release return an empty result, so it can't flip the
    // state a second time.
    mouseDown = false;
    return true;
}

FlatButtonPress::Release FlatButtonPress::release(double now) {
    Release r;
    if (!mouseDown) return r;
    mouseDown = false;
    if (momentary) {
        on = !on;
        r.flipped = true;
    }
    // Strictly less: pressed at 10.0, a release at 10.4 is a click and one at 10.5 is not. A
    // momentary button flips back in both cases, and a toggle keeps its new state in both.
    r.click = now - mouseDownTime < kClickLimit;
    return r;
}

} // namespace tav
