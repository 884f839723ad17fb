// The flat button's properties set by name, on buttons that are never shown: every property is read back after
// each call, so a name that reaches the wrong property, or more than one, shows as well as one that reaches none.
#include "controls/buttons/FlatButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tav;

namespace {

using Value = FlatButton::Value;

// Checks setProperty() against a table in which each row pairs a name with a value to set and a
// function that reads the property back. readAll() runs the readers in table order, so entry i of
// a snapshot belongs to row i of properties(). The tests compare a whole snapshot after a call
// with one from an untouched button, and a stray change to another row then shows as a mismatch. A
// further test follows the on and off images through state changes, which a snapshot does not
// cover.
struct Property {
    const char* name;
    // Differs from the default, so setting it shows.
    Value value;
    // Has to return the same kind of Value as the row's value holds, or the two could not compare
    // equal.
    std::function<Value(const FlatButton&)> read;
};

// Wraps the colour in an optional even where the button keeps a plain one, so that both sorts of
// colour property are compared as the same type.
Value color(Rgba c) { return std::optional<Rgba>(c); }
Value image(Size size) { return Image::blank(size); }

// Built at the first call and shared by the tests. A property without a row here is not watched,
// so a name that wrongly changed it would go unnoticed. cornerRadius2 reads as false while the
// button has no corner mask, which cannot be confused with a Rect.
const std::vector<Property>& properties() {
    static const std::vector<Property> all = {
        {"momentary", false, [](const FlatButton& b) { return Value(b.momentary()); }},
        {"animOnDuration", 0.25, [](const FlatButton& b) { return Value(b.animOnDuration); }},
        {"animOffDuration", 0.5, [](const FlatButton& b) { return Value(b.animOffDuration); }},
        {"glowRadius", 3.0, [](const FlatButton& b) { return Value(b.colors().glowRadius); }},
        {"glowOpacity", 0.5, [](const FlatButton& b) { return Value(double(b.colors().glowOpacity)); }},
        {"cornerRadius2", Rect{1, 2, 3, 4},
         [](const FlatButton& b) { return b.cornerMask() ? Value(*b.cornerMask()) : Value(false); }},
        {"borderWidth", 2.0, [](const FlatButton& b) { return Value(b.borderWidth); }},
        {"borderColor", color({1, 0, 0, 1}), [](const FlatButton& b) { return color(b.colors().borderColor); }},
        {"borderActiveColor", color({0, 1, 0, 1}),
         [](const FlatButton& b) { return color(b.colors().borderActiveColor); }},
        {"buttonColor", color({0, 0, 1, 1}), [](const FlatButton& b) { return color(b.colors().buttonColor); }},
        {"buttonActiveColor", color({1, 1, 0, 1}),
         [](const FlatButton& b) { return color(b.colors().buttonActiveColor); }},
        {"iconOnImage", image({8, 8}), [](const FlatButton& b) { return Value(b.iconOnImage()); }},
        {"iconOffImage", image({6, 6}), [](const FlatButton& b) { return Value(b.iconOffImage()); }},
        {"iconShouldResize", true, [](const FlatButton& b) { return Value(b.iconShouldResize()); }},
        {"iconInset", 5.0, [](const FlatButton& b) { return Value(b.iconInset()); }},
        {"iconColor", color({1, 0, 1, 1}), [](const FlatButton& b) { return Value(b.colors().iconColor); }},
        {"iconActiveColor", color({0, 1, 1, 1}), [](const FlatButton& b) { return Value(b.colors().iconActiveColor); }},
        {"iconPadding", 3.0, [](const FlatButton& b) { return Value(b.iconPadding()); }},
        {"iconAltColor", color({0.5, 0, 0, 1}), [](const FlatButton& b) { return Value(b.colors().iconAltColor); }},
        {"iconAltActiveColor", color({0, 0.5, 0, 1}),
         [](const FlatButton& b) { return Value(b.colors().iconAltActiveColor); }},
        {"iconAltFrame", Rect{1, 1, 8, 8}, [](const FlatButton& b) { return Value(b.iconAltFrame()); }},
        {"textColor", color({0, 0, 0.5, 1}), [](const FlatButton& b) { return color(b.colors().textColor); }},
        {"textActiveColor", color({0.5, 0.5, 0, 1}),
         [](const FlatButton& b) { return color(b.colors().textActiveColor); }},
        {"titleOffset", Point{2, -1}, [](const FlatButton& b) { return Value(b.titleOffset()); }},
    };
    return all;
}

// Keeps the table's order, which the index arithmetic in the tests relies on.
std::vector<Value> readAll(const FlatButton& button) {
    std::vector<Value> values;
    for (const Property& property : properties())
        values.push_back(property.read(button));
    return values;
}

TEST(FlatButtonProperties, EachNameSetsItsOwnPropertyAndNoOther) {
    const std::vector<Value> defaults = readAll(FlatButton{});
    for (std::size_t i = 0; i < properties().size(); ++i) {
        const Property& property = properties()[i];
        // Adds the name to failure messages, since the rows share the same assertions.
        SCOPED_TRACE(property.name);
        ASSERT_NE(defaults[i], property.value) << "the table's value must differ from the default";
        // A new button for each row, so nothing set for an earlier row is carried over.
        FlatButton button;
        EXPECT_TRUE(button.setProperty(property.name, property.value));
        // The defaults with one entry replaced. For row 0, momentary, only the first entry becomes
        // false and the others must still match.
        std::vector<Value> expected = defaults;
        expected[i] = property.value;
        EXPECT_EQ(readAll(button), expected);
    }
}

TEST(FlatButtonProperties, ANameOrValueTypeItDoesNotTakeChangesNothing) {
    // Two kinds of refusal: a known name with a value of another type, such as a bool for
    // borderWidth, and a name that is not taken, such as Momentary, which differs from the
    // accepted one in its capital letter.
    const struct {
        const char* name;
        Value value;
    } refused[] = {
        {"momentary", 1.0},
        {"borderWidth", true},
        {"iconColor", Rect{0, 0, 1, 1}},
        {"titleOffset", Rect{}},
        {"cornerRadius2", Point{1, 1}},
        {"imageOffset", Rect{0, 0, 4, 4}},
        {"iconOnImage", color({})},
        {"Momentary", false},
        {"", true},
        {"buttonColor", image({4, 4})},
    };
    const std::vector<Value> defaults = readAll(FlatButton{});
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(name);
        FlatButton button;
        EXPECT_FALSE(button.setProperty(name, value));
        // A refusal must also leave no trace, so the full snapshot is compared and not just the
        // return value.
        EXPECT_EQ(readAll(button), defaults);
    }
}

// The images have an effect of their own beyond being kept: with an off image the button shows the image of its
// state, and each new one rebuilds the icon.
TEST(FlatButtonProperties, ImagesSetByNameAreShownByState) {
    const auto onImage = Image::blank({8, 8});
    const auto offImage = Image::blank({6, 6});
    FlatButton button;
    button.setImage(Image::blank({4, 4}));
    // Taken after setImage(), so that whatever that call built is not counted below.
    const int builds = button.iconBuilds();
    ASSERT_TRUE(button.setProperty("iconOnImage", onImage));
    ASSERT_TRUE(button.setProperty("iconOffImage", offImage));
    // One rebuild for each of the two images, though the button's state has not changed in
    // between.
    EXPECT_EQ(button.iconBuilds(), builds + 2);

    button.setOn(true);
    EXPECT_EQ(button.image(), onImage);
    button.setOn(false);
    EXPECT_EQ(button.image(), offImage);

    // Without an off image the state leaves the image alone.
    ASSERT_TRUE(button.setProperty("iconOffImage", std::optional<Image>()));
    // The on image is still set, but by itself it is not swapped in, so the 6 by 6 image from the
    // last off state stays.
    button.setOn(true);
    EXPECT_EQ(button.image(), offImage);
}

TEST(FlatButtonProperties, AnEmptyColourIsTheDefaultWhereTheColourCannotBeEmpty) {
    // What each name reads back after an empty colour: the first three fall back to a colour,
    // while iconColor can hold the empty value itself.
    const struct {
        const char* name;
        std::optional<Rgba> readBack;
    } cases[] = {
        {"borderColor", Rgba::clear()},
        {"buttonActiveColor", Rgba::clear()},
        {"textColor", FlatButtonColors::gray()},
        {"iconColor", std::nullopt},
    };
    for (const auto& [name, readBack] : cases) {
        SCOPED_TRACE(name);
        FlatButton button;
        // Red first, so that the value read below comes from the empty colour being applied and
        // not from a button nobody touched.
        ASSERT_TRUE(button.setProperty(name, color({1, 0, 0, 1})));
        EXPECT_TRUE(button.setProperty(name, std::optional<Rgba>()));
        // Borrows the reader from the table row of that name. The comparison goes through
        // std::string, so it compares the text and not two pointers.
        const auto property = std::find_if(properties().begin(), properties().end(),
                                           [&](const Property& p) { return p.name == std::string(name); });
        // Stops before the iterator is dereferenced if the table has no such row.
        ASSERT_NE(property, properties().end());
        EXPECT_EQ(property->read(button), Value(readBack));
    }
}

} // namespace
