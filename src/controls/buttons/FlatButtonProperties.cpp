// Apart from the rest of the button: every view is built in code, so the program links this only once
// something sets a property by name.
#include "controls/buttons/FlatButton.hpp"

namespace tav {

// Walks one chain of name tests, each paired with the type that property needs. A known name with
// the wrong type fails its own test, matches no later one and ends in the same false as an unknown
// name, with nothing changed. Names are compared exactly, including case.
bool FlatButton::setProperty(const std::string& name, const Value& value) {
    const auto* asBool = std::get_if<bool>(&value);
    const auto* asDouble = std::get_if<double>(&value);
    // An empty colour still counts as a colour, so this pointer is set for it. The optional icon
    // colours pass the emptiness on to their setters; the others replace it through value_or.
    const auto* asColor = std::get_if<std::optional<Rgba>>(&value);
    const auto* asRect = std::get_if<Rect>(&value);
    const auto* asPoint = std::get_if<Point>(&value);
    const auto* asImage = std::get_if<std::optional<Image>>(&value);
    if (name == "momentary" && asBool)
        setMomentary(*asBool);
    else if (name == "animOnDuration" && asDouble)
        animOnDuration = *asDouble;
    else if (name == "animOffDuration" && asDouble)
        animOffDuration = *asDouble;
    else if (name == "glowRadius" && asDouble)
        setGlowRadius(*asDouble);
    else if (name == "glowOpacity" && asDouble)
        setGlowOpacity(float(*asDouble));
    else if (name == "cornerRadius2" && asRect)
        setCornerRadius2(*asRect);
    else if (name == "borderWidth" && asDouble) {
        // borderWidth is a plain public field that on_draw reads, so storing it schedules nothing
        // and the redraw has to be asked for here. The two durations need no redraw, since they
        // are read at the next change of appearance.
        borderWidth = *asDouble;
        queue_draw();
    } else if (name == "borderColor" && asColor)
        setBorderColor(asColor->value_or(Rgba::clear()));
    else if (name == "borderActiveColor" && asColor)
        setBorderActiveColor(asColor->value_or(Rgba::clear()));
    else if (name == "buttonColor" && asColor)
        setButtonColor(asColor->value_or(Rgba::clear()));
    else if (name == "buttonActiveColor" && asColor)
        setButtonActiveColor(asColor->value_or(Rgba::clear()));
    else if (name == "iconOnImage" && asImage)
        setIconOnImage(*asImage);
    else if (name == "iconOffImage" && asImage)
        setIconOffImage(*asImage);
    else if (name == "iconShouldResize" && asBool)
        setIconShouldResize(*asBool);
    else if (name == "iconInset" && asDouble)
        setIconInset(*asDouble);
    else if (name == "iconColor" && asColor)
        setIconColor(*asColor);
    else if (name == "iconActiveColor" && asColor)
        setIconActiveColor(*asColor);
    else if (name == "iconPadding" && asDouble)
        setIconPadding(*asDouble);
    else if (name == "iconAltColor" && asColor)
        setIconAltColor(*asColor);
    else if (name == "iconAltActiveColor" && asColor)
        setIconAltActiveColor(*asColor);
    else if (name == "iconAltFrame" && asRect)
        setIconAltFrame(*asRect);
    else if (name == "textColor" && asColor)
        setTextColor(asColor->value_or(FlatButtonColors::gray()));
    else if (name == "textActiveColor" && asColor)
        setTextActiveColor(asColor->value_or(FlatButtonColors::gray()));
    else if (name == "titleOffset" && asPoint)
        setTitleOffset(*asPoint);
    else
        return false;
    // True means that the name and type matched, not that something changed: setting iconInset to
    // the value it already has returns early in the setter and still ends here.
    return true;
}

} // namespace tav
