// Repeated log lines through the real GLib log and main loop, with a short interval: what a flood of one kind
// leaves in the log, and when a line is logged at once again.
#include "platform/RepeatedLines.hpp"

#include "support/LogCapture.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

using Lines = std::vector<std::string>;

TEST(RepeatedLines, AFloodLeavesItsFirstLineAndOneCountPerInterval) {
    LogCapture log;
    RepeatedLines lines(std::chrono::milliseconds(100));
    for (int i = 0; i < 1000; ++i)
        lines.warning("Refused things", "Refused thing " + std::to_string(i));
    EXPECT_EQ(log.lines(), Lines{"Refused thing 0"});
    ASSERT_TRUE(runUntil([&] { return log.lines().size() == 2; }, 10));
    EXPECT_EQ(log.lines()[1], "Refused things: 999 more in the last 100 ms");

    // A whole interval without one ends the count: the next is logged as it comes.
    runFor(0.5);
    EXPECT_EQ(log.lines().size(), 2u) << "an interval with nothing counted logs nothing";
    lines.warning("Refused things", "Refused thing again");
    EXPECT_EQ(log.lines().back(), "Refused thing again");
}

TEST(RepeatedLines, EachKindIsCountedOnItsOwn) {
    LogCapture log;
    RepeatedLines lines(std::chrono::milliseconds(100));
    for (int i = 0; i < 3; ++i) {
        lines.warning("Refused calls", "Refused call");
        lines.warning("Refused messages", "Refused message");
    }
    EXPECT_EQ(log.lines(), (Lines{"Refused call", "Refused message"}));
    ASSERT_TRUE(runUntil([&] { return log.lines().size() == 4; }, 10));
    EXPECT_TRUE(log.contains("Refused calls: 2 more in the last 100 ms"));
    EXPECT_TRUE(log.contains("Refused messages: 2 more in the last 100 ms"));
}

} // namespace
