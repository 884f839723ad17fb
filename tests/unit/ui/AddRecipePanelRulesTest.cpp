// The favourite panel's placement and key decisions as pure functions, over tables of frames and key states.
#include "ui/panels/AddRecipePanelRules.hpp"

#include "platform/ModifierFlags.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

TEST(FavouritePanelFrame, CentredOnTheMainPadAndCapped) {
    // Centring, worked through: the pad's middle is x = 100 + 525/2 = 362.5 and y = 50 + 720/2 =
    // 410. The panel stops at 300 by 200, so its origin is 362.5 - 150 = 212.5 and 410 - 100 =
    // 310.
    EXPECT_EQ(favouritePanelFrame({100, 50, 525, 720}), (Rect{212.5, 310, 300, 200}));
    // Below the cap the panel keeps 25 free on each side: 300 - 50 = 250 wide and 220 - 50 = 170
    // high.
    EXPECT_EQ(favouritePanelFrame({0, 0, 300, 220}), (Rect{25, 25, 250, 170}));
}

TEST(FavouritePanelFrame, NoneWithoutARoomyMainPad) {
    EXPECT_EQ(favouritePanelFrame({}), std::nullopt);
    // A width of 50 is used up by the two margins of 25, so nothing is left for the panel, however
    // high the pad is.
    EXPECT_EQ(favouritePanelFrame({0, 0, 50, 400}), std::nullopt);
    // NaN compares false with everything, so a test for "too small" alone would let it through; it
    // has to end as no frame too.
    EXPECT_EQ(favouritePanelFrame({0, 0, NAN, 400}), std::nullopt);
}

constexpr int kEscape = 53;
constexpr int kReturn = 36;
constexpr int kKeypadEnter = 76;

struct KeyCase {
    const char* name;
    std::uint32_t flags;
    int key;
    PanelFields fields;
    PanelKey expected;
};

class PanelKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PanelKeys, Decide) {
    const auto& c = GetParam();
    EXPECT_EQ(decidePanelKey(c.flags, c.key, c.fields), c.expected);
}

// The four flags are positional: title focused, title empty, address focused, address empty. The
// "empty" flag matters here for the field that has the focus, so noFocus leaves both false.
const PanelFields filledTitle{true, false, false, false};
const PanelFields emptyTitle{true, true, false, false};
const PanelFields filledAddress{false, false, true, false};
const PanelFields emptyAddress{false, false, true, true};
const PanelFields noFocus{false, false, false, false};

// A modifier flag makes even Escape and Return notHandled, Caps Lock included, so these cases pair
// the flags with keys that would otherwise be decided.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelKeys,
    testing::Values(KeyCase{"EscapeClearsAFilledTitle", 0, kEscape, filledTitle, PanelKey::clearTitle},
                    KeyCase{"EscapeInAnEmptyTitleCloses", 0, kEscape, emptyTitle, PanelKey::close},
                    KeyCase{"EscapeClearsAFilledAddress", 0, kEscape, filledAddress, PanelKey::clearAddress},
                    KeyCase{"EscapeInAnEmptyAddressGoesToTheTitle", 0, kEscape, emptyAddress, PanelKey::focusTitle},
                    KeyCase{"EscapeWithoutFocusCloses", 0, kEscape, noFocus, PanelKey::close},
                    KeyCase{"ReturnInTheTitleGoesToTheAddress", 0, kReturn, filledTitle, PanelKey::focusAddress},
                    KeyCase{"ReturnInTheAddressConfirms", 0, kReturn, filledAddress, PanelKey::confirm},
                    KeyCase{"ReturnWithoutFocusConfirms", 0, kReturn, noFocus, PanelKey::confirm},
                    KeyCase{"OtherKeysAreLeftToTheFields", 0, 0 /* a */, filledTitle, PanelKey::notHandled},
                    KeyCase{"ShiftEscape", ModifierFlags::kShift, kEscape, filledTitle, PanelKey::notHandled},
                    KeyCase{"CommandReturn", ModifierFlags::kCommand, kReturn, filledAddress, PanelKey::notHandled},
                    KeyCase{"OptionEscape", ModifierFlags::kOption, kEscape, emptyTitle, PanelKey::notHandled},
                    KeyCase{"ControlReturn", ModifierFlags::kControl, kReturn, filledTitle, PanelKey::notHandled},
                    KeyCase{"CapsLockEscape", ModifierFlags::kCapsLock, kEscape, emptyTitle, PanelKey::notHandled},
                    KeyCase{"KeypadEnter", ModifierFlags::kNumericPad, kKeypadEnter, filledAddress,
                            PanelKey::notHandled}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

} // namespace
