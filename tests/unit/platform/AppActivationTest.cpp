// The newer of two X times, which are 32-bit milliseconds that wrap after about 49 days.
#include "platform/AppActivation.hpp"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(AppActivationTime, NewerTimeSurvivesTheWrapAndTreatsZeroAsNone) {
    EXPECT_EQ(AppActivation::newerTime(1000, 2000), 2000u);
    EXPECT_EQ(AppActivation::newerTime(2000, 1000), 2000u);
    EXPECT_EQ(AppActivation::newerTime(0xFFFFFF00u, 0x10u), 0x10u) << "just after the wrap is newer";
    EXPECT_EQ(AppActivation::newerTime(0, 1234), 1234u);
    EXPECT_EQ(AppActivation::newerTime(1234, 0), 1234u);
}

} // namespace
} // namespace tav
