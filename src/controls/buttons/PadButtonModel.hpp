#pragma once
// The pad button's decisions without a display: its colour sets, content layout and the press rules, including
// the window drag that a press of a draggable button starts. Coordinates are the button's own (top-left, y
// down); drag positions are root coordinates.
#include "controls/buttons/FlatButtonModel.hpp"

#include <optional>

namespace tav {

struct PadButtonColors {
    Rgba borderColor{1 / 3.0, 1 / 3.0, 1 / 3.0, 1};
    Rgba activeBorderColor = Rgba::white();
    Rgba buttonColor = Rgba::clear();
    Rgba activeButtonColor = Rgba::clear();
    Rgba iconColor = FlatButtonColors::gray();
    Rgba activeIconColor = Rgba::black();
    Rgba textColor = FlatButtonColors::gray();
    Rgba activeTextColor = FlatButtonColors::gray();
    double glowRadius = 0;
    float glowOpacity = 0;
};

// Like the flat button's layout without padding and title offset; image only has its own row (title at the
// origin), and other positions leave the icon where it was.
FlatButtonLayout layoutPadButton(const FlatButtonLayoutInput& in, Point currentIconOrigin);

// With an alternate image the two icons swap: off shows the image in the icon colour, on the alternate one
// in the active icon colour.
FlatButtonAppearance padButtonAppearance(const PadButtonColors& colors, bool on, bool hasAltImage);

class PadButtonPress {
  public:
    bool momentary = true;
    bool draggable = true;
    bool on = false;
    bool mouseDown = false;
    bool isDragging = false;

    struct Press {
        bool flipped = false;
        bool staleDragEnded = false; // report the end of a drag nothing ended
        bool leftClick = false;      // a button that does not drag clicks at the press
    };
    Press press(bool enabled, Point root, Point windowOrigin);

    struct Motion {
        bool dragStarted = false;
        std::optional<Point> windowOrigin;
    };
    // The first motion of a press starts the drag; there is no threshold.
    Motion motion(Point root);

    struct Release {
        bool flipped = false;
        bool dragEnded = false;
        bool leftClick = false;
        bool clicked = false; // the platform click that follows every tracked press
    };
    Release release();

    // Crossing while pressed flips the state; leaving also cancels the press.
    bool enter();
    bool exit();
    // The press was taken away: the state goes back as when leaving, a running drag ends, nothing clicks.
    Release grabBroken();

  private:
    bool tracking_ = false;
    Point pressRoot_;
    Point windowOrigin_;
};

} // namespace tav
