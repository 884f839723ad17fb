// colorFromHex over the texts it accepts and the ones it must refuse.
#include "controls/Rgba.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct HexCase {
    const char* name;
    const char* text;
    // Empty when the text must be refused, which is different from a parsed colour whose channels
    // are all zero.
    std::optional<Rgba> colour;
};

class ColorFromHex : public testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHex, Parses) { EXPECT_EQ(colorFromHex(GetParam().text), GetParam().colour); }

// Six digits give alpha 1. "0xfab6" and "+fab63" are six characters long, so a length check alone
// would let them pass, and "fab63g" would slip through a parser that stops at the first bad digit.
INSTANTIATE_TEST_SUITE_P(
    Rgba, ColorFromHex,
    testing::Values(HexCase{"SixDigitsWithHash", "#fab63b", Rgba{250 / 255.0, 182 / 255.0, 59 / 255.0, 1}},
                    HexCase{"EightDigitsAlphaLast", "fab63b80",
                            Rgba{250 / 255.0, 182 / 255.0, 59 / 255.0, 128 / 255.0}},
                    HexCase{"UpperCase", "#FF0000", Rgba{1, 0, 0, 1}},
                    HexCase{"TransparentBlack", "00000000", Rgba{0, 0, 0, 0}},
                    HexCase{"ThreeDigits", "#abc", std::nullopt}, HexCase{"TwoHashes", "##fab63b", std::nullopt},
                    HexCase{"Empty", "", std::nullopt}, HexCase{"SevenDigits", "fab63b8", std::nullopt},
                    HexCase{"NonHexTail", "fab63g", std::nullopt}, HexCase{"NonHexHead", "zab63b", std::nullopt},
                    HexCase{"HexPrefix", "0xfab6", std::nullopt}, HexCase{"LeadingSpace", " fab63b", std::nullopt},
                    HexCase{"Sign", "+fab63", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
