// A reorder drag over a stack, without a display: the order changes as the dragged centre passes neighbours.
#include "controls/ReorderSession.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

using Order = std::vector<std::size_t>;

// Three 30-point items, 3 apart, starting at y = 10: A 10..40, B 43..73, C 76..106.
std::vector<Rect> column() { return {{0, 10, 30, 30}, {0, 43, 30, 30}, {0, 76, 30, 30}}; }

struct PathCase {
    const char* name;
    std::size_t dragged;
    std::vector<Point> path; // after a press at the dragged item's centre
    std::vector<Order> updates;
    // Where the dragged item ends up, while fromIndex() must still give its original place.
    std::size_t to;
};

class ReorderPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ReorderPathTest, UpdatesAndEnds) {
    const auto& c = GetParam();
    const auto frames = column();
    // Pressing at the item's centre makes each later pointer y equal to the dragged centre's y, so
    // the paths can be read directly against the neighbours' centres.
    const Point start{15, frames[c.dragged].y + 15};
    ReorderSession s(StackAxis::vertical, frames, 3, c.dragged, start);
    std::vector<Order> updates;
    for (auto p : c.path)
        if (s.motion(p)) updates.push_back(s.order());
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(s.fromIndex(), c.dragged);
    EXPECT_EQ(s.currentIndex(), c.to);
}

// The centres start at 25, 58 and 91. In "topToBottom" y = 50 passes nothing, 70 passes 58 and 95
// passes 91, giving two updates for three motions. Each order lists the original indices from top
// to bottom.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReorderPathTest,
    testing::Values(PathCase{"topToBottom", 0, {{15, 50}, {15, 70}, {15, 95}}, {{1, 0, 2}, {1, 2, 0}}, 2},
                    PathCase{"neverPassesACentre", 0, {{15, 30}, {15, 40}}, {}, 0},
                    PathCase{"passesAndComesBack", 0, {{15, 60}, {15, 20}}, {{1, 0, 2}, {0, 1, 2}}, 0},
                    PathCase{"bottomToTop", 2, {{15, 50}, {15, 20}}, {{0, 2, 1}, {2, 0, 1}}, 0},
                    PathCase{"sidewaysDoesNothing", 1, {{400, 58}, {-300, 58}}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReorderSession, SnapshotMovesAlongTheAxisOnly) {
    ReorderSession s(StackAxis::vertical, column(), 3, 1, {15, 58});
    s.motion({90, 60});
    // The pointer moved 2 down from the press at 58, so y goes from 43 to 45. The 75 sideways are
    // dropped.
    EXPECT_EQ(s.draggedFrame(), (Rect{0, 45, 30, 30}));
    ReorderSession h(StackAxis::horizontal, {{0, 0, 20, 20}, {25, 0, 20, 20}}, 5, 0, {10, 10});
    // The dragged centre moves from 10 to 40, past the neighbour's at 35.
    EXPECT_TRUE(h.motion({40, 80}));
    EXPECT_EQ(h.draggedFrame(), (Rect{30, 0, 20, 20}));
    EXPECT_EQ(h.frameOf(1), (Rect{0, 0, 20, 20}));
    // frameOf() gives the slot the item would settle in, at 20 + 5 = 25, while draggedFrame()
    // follows the pointer to 30.
    EXPECT_EQ(h.frameOf(0), (Rect{25, 0, 20, 20}));
}

TEST(ReorderSession, SortIsStable) {
    // 9 has the smallest y and comes first. 7 and 8 tie at 5 and keep their given order.
    EXPECT_EQ(ReorderSession::sortByPosition(StackAxis::vertical, {7, 8, 9}, {{0, 5}, {0, 5}, {0, 1}}),
              (Order{9, 7, 8}));
}

} // namespace
