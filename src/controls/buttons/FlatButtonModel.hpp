#pragma once
// The flat button's decisions without a display: content layout, icon sizing, the colour set of each state
// and the press rules. Coordinates are the button's own: origin top-left, y down.
#include "controls/Rgba.hpp"
#include "platform/Geometry.hpp"

#include <cstdint>
#include <optional>

namespace tav {

// Where the image sits relative to the title (the numbering interface files use).
enum class ImagePosition {
    noImage = 0,
    imageOnly = 1,
    imageLeft = 2,
    imageRight = 3,
    imageBelow = 4,
    imageAbove = 5,
    imageOverlaps = 6,
    imageLeading = 7,
    imageTrailing = 8
};

struct FlatButtonLayoutInput {
    Size bounds;
    Size icon;
    Size title;
    double iconPadding = 0;
    Point titleOffset;
    ImagePosition imagePosition = ImagePosition::imageOnly;
};

struct FlatButtonLayout {
    Rect icon;
    Rect title;
};

FlatButtonLayout layoutFlatButton(const FlatButtonLayoutInput& in);

// The drawn icon size: the image's size, or fitted into the frame less the inset when resizing; never below 1.
Size flatButtonIconSize(Size image, bool shouldResize, double inset, Size frame);
// The mask frame of the icon: the proposed rectangle, or shrunk and centred by the image offset.
Rect flatButtonIconMask(Rect proposed, Size image, std::optional<Size> imageOffset);

struct FlatButtonColors {
    Rgba borderColor = Rgba::clear();
    Rgba borderActiveColor = Rgba::clear();
    Rgba buttonColor = Rgba::clear();
    Rgba buttonActiveColor = Rgba::clear();
    std::optional<Rgba> iconColor;
    std::optional<Rgba> iconActiveColor;
    std::optional<Rgba> iconAltColor;
    std::optional<Rgba> iconAltActiveColor;
    Rgba textColor = gray();
    Rgba textActiveColor = gray();
    double glowRadius = 0;
    float glowOpacity = 0;

    static Rgba gray() { return {0.5, 0.5, 0.5, 1}; }
};

// What one state shows. An absent entry keeps whatever the element showed before.
struct FlatButtonAppearance {
    Rgba background;
    Rgba border;
    Rgba text;
    std::optional<Rgba> icon;
    std::optional<Rgba> altIcon;
    std::optional<Rgba> glow;
};

FlatButtonAppearance flatButtonAppearance(const FlatButtonColors& colors, bool on, bool hasImage, bool hasAltImage);

// Press, crossing and release rules. Times are monotonic seconds.
class FlatButtonPress {
  public:
    static constexpr double kClickLimit = 0.5;

    enum class PressResult { rightClick, pressed, ignored };

    bool momentary = true;
    bool on = false;
    bool mouseDown = false;
    double mouseDownTime = 0;

    // `eventFlags` are the mac event flags of the press (modifiers and caps lock).
    PressResult press(std::uint32_t eventFlags, bool enabled, double now);
    // Returns whether the state flipped.
    bool enter();
    bool exit();
    struct Release {
        bool flipped = false;
        bool click = false;
    };
    Release release(double now);
};

// Exactly Control among the device-independent flags.
bool isControlOnly(std::uint32_t eventFlags);

} // namespace tav
