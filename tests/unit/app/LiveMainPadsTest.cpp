// Whether a workspace's main pad counts as shown, over a real store and the live pads' list of fakes.
#include "AppFakes.hpp"

#include "app/LiveMainPads.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

struct LiveMainPadsTest : testing::Test, CoordinatorsFixture {
    LiveMainPads mainPads{store, live};
};

TEST_F(LiveMainPadsTest, MainPadShownOnlyForALiveShownMainPadOfThatWorkspace) {
    auto a = addPad("a", "A");
    auto bs = addPad("bs", "B", false);
    EXPECT_FALSE(mainPads.isMainPadShown("A"));
    a->shown_ = true;
    bs->shown_ = true;
    EXPECT_TRUE(mainPads.isMainPadShown("A"));
    EXPECT_FALSE(mainPads.isMainPadShown("B")) << "a sub pad is no main pad";
    EXPECT_FALSE(mainPads.isMainPadShown("nowhere"));
    a->closed_ = true;
    EXPECT_FALSE(mainPads.isMainPadShown("A"));
}

} // namespace
