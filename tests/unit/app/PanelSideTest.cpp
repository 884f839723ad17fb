// Which side a desktop panel takes, from the work area's distance to each monitor edge.
#include "app/PanelSide.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct SideCase {
    EdgeInsets insets;
    std::string side;
};

struct PanelSides : testing::TestWithParam<SideCase> {};

TEST_P(PanelSides, LargestReservationWins) { EXPECT_EQ(panelSide(GetParam().insets), GetParam().side); }

INSTANTIATE_TEST_SUITE_P(Table, PanelSides,
                         testing::Values(SideCase{{0, 0, 0, 0}, "bottom"}, SideCase{{0, 48, 0, 0}, "right"},
                                         SideCase{{48, 0, 0, 0}, "left"}, SideCase{{0, 0, 30, 0}, "top"},
                                         SideCase{{0, 0, 0, 40}, "bottom"}, SideCase{{0, 48, 28, 0}, "right"},
                                         SideCase{{0, 0, 30, 30}, "bottom"}));

} // namespace
