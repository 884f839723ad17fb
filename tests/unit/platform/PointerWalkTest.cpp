// Whether a click lands on one of the program's windows, walked down the window tree while the tree may change.
#include "platform/PointerWalk.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using tav::PointerWalk;
constexpr unsigned long kRoot = 1;

struct Tree {
    // Each window's child under the pointer.
    std::map<unsigned long, unsigned long> childOf;
    std::set<unsigned long> ours;
    // Windows whose question fails: each failure is used up, so a window can go away once and come back.
    std::multiset<unsigned long> failing;
};

struct Case {
    const char* name;
    Tree tree;
    bool over;
    int questions; // asked in all, so that no walk goes on without end
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PointerWalkCases : public testing::TestWithParam<Case> {};

TEST_P(PointerWalkCases, AnswersFromTheTreeAsItIsWhenAsked) {
    Tree tree = GetParam().tree;
    int questions = 0;
    PointerWalk walk{[&](unsigned long window) -> std::optional<unsigned long> {
                         ++questions;
                         if (auto it = tree.failing.find(window); it != tree.failing.end()) {
                             tree.failing.erase(it);
                             return std::nullopt;
                         }
                         auto it = tree.childOf.find(window);
                         return it == tree.childOf.end() ? 0 : it->second;
                     },
                     [&](unsigned long window) { return tree.ours.count(window) > 0; }};
    EXPECT_EQ(walk.overOurWindow(kRoot), GetParam().over);
    EXPECT_EQ(questions, GetParam().questions);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PointerWalkCases,
    testing::Values(
        Case{"OursInsideAFrame", {{{kRoot, 10}, {10, 11}}, {11}, {}}, true, 2},
        Case{"NothingUnderThePointer", {{}, {}, {}}, false, 1},
        Case{"AnotherProgramsWindow", {{{kRoot, 20}, {20, 21}}, {}, {}}, false, 3},
        Case{"TheRootUnanswered", {{{kRoot, 10}, {10, 11}}, {11}, {kRoot}}, false, 1},
        // The frame went away between the questions: a window of ours has the pointer now.
        Case{"AFrameGoneMidWalkAsksAgainFromTheRoot", {{{kRoot, 10}, {10, 11}}, {11}, {10}}, true, 4},
        Case{"AWindowAlwaysGoneEndsTheWalk", {{{kRoot, 10}, {10, 11}}, {11}, {10, 10, 10, 10, 10}}, false, 8},
        Case{"TooDeepIsNotOurs",
             {{{kRoot, 2},
               {2, 3},
               {3, 4},
               {4, 5},
               {5, 6},
               {6, 7},
               {7, 8},
               {8, 9},
               {9, 10},
               {10, 11},
               {11, 12},
               {12, 13},
               {13, 14},
               {14, 15},
               {15, 16},
               {16, 17},
               {17, 18}},
              {18},
              {}},
             false,
             16}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
