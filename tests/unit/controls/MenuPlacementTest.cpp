// Where each kind of pop-up menu puts its top-left corner, from the pointer or from its button.
#include "controls/MenuPlacement.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct Case {
    const char* name;
    MenuPlacement placement;
    Point expected; // for the pointer at (300, 200)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MenuPlacementTest : public testing::TestWithParam<Case> {};

TEST_P(MenuPlacementTest, TopLeftCorner) { EXPECT_EQ(GetParam().placement.topLeft({300, 200}), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuPlacementTest,
    testing::Values(Case{"AtThePointer", MenuPlacement::atPointer(), {300, 200}},
                    Case{"FavouriteAndEngineMenusTwoBelow", MenuPlacement::belowPointer(), {300, 202}},
                    Case{"SideStripFiveLeftTwoBelow", MenuPlacement::besideSideStrip(), {295, 202}},
                    // The button's top-right corner, wherever the pointer is on it.
                    Case{"ButtonCorner", MenuPlacement::atButtonCorner({500, 400, 31, 28}), {531, 400}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
