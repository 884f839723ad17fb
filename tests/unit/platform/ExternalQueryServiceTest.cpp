// Who may ask the workspace query, decided from the uid the bus reports for the caller.
#include "platform/BusCallerUid.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

TEST(ExternalQueryServiceTest, OnlyACallerOfOurOwnUidMayAsk) {
    EXPECT_TRUE(callerAllowed(1000u, 1000u));
    EXPECT_FALSE(callerAllowed(0u, 1000u)) << "not even root";
    EXPECT_FALSE(callerAllowed(1001u, 1000u));
    EXPECT_FALSE(callerAllowed(std::nullopt, 1000u)) << "an unknown caller";
}

} // namespace
