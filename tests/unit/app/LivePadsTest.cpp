// The live pads as the application menu reaches all of them at once, over the fixture's recording pads.
#include "AppFakes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using testing::ElementsAre;

namespace {

struct LivePadsTest : testing::Test, CoordinatorsFixture {};

TEST_F(LivePadsTest, ReloadAndMuteReachEveryPadInListOrder) {
    addPad("a", "A");
    addPad("as", "A", false);
    addPad("b", "B");
    live.reloadAllPads();
    live.updateMuteOfAllPads();
    EXPECT_THAT(log, ElementsAre("a.reload", "as.reload", "b.reload", "a.mute", "as.mute", "b.mute"));
}

} // namespace
