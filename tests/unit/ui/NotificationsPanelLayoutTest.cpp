// The list panel's placement and card decisions as plain values, in fixed local times and frames.
#include "ui/notifications/NotificationsPanelLayout.hpp"

#include <gtest/gtest.h>

#include <ctime>

using namespace tav;

namespace {

struct FrameCase {
    const char* name;
    Rect parent;
    // True asks for the place outside the parent's right edge, false for the one inside it.
    bool windowOut;
    Rect expected;
};

class PanelFrame : public testing::TestWithParam<FrameCase> {};

// Inside, the panel ends 30 before the right edge: 100 + 800 - 30 - 320 = 550. Slid out, it starts
// 50 past that edge: 900 + 50 = 950. The height is the parent's less 30 at top and bottom, so 600
// gives 540, but it is at most 10060 and never below 0. The top stays 30 below the parent's top
// even when the height is limited, so a parent 40 high gives y = 10 and height 0.
TEST_P(PanelFrame, HangsInsideOrPastTheParentsRightEdge) {
    const Rect frame = NotificationsPanelLayout::frame(GetParam().parent, GetParam().windowOut);
    EXPECT_DOUBLE_EQ(frame.x, GetParam().expected.x);
    EXPECT_DOUBLE_EQ(frame.y, GetParam().expected.y);
    EXPECT_DOUBLE_EQ(frame.width, GetParam().expected.width);
    EXPECT_DOUBLE_EQ(frame.height, GetParam().expected.height);
}

// Screen space is y up: the top 30 below the parent's top is maxY - 30.
INSTANTIATE_TEST_SUITE_P(
    Frames, PanelFrame,
    testing::Values(FrameCase{"Shown", {100, 200, 800, 600}, false, {550, 230, 320, 540}},
                    FrameCase{"SlidOut", {100, 200, 800, 600}, true, {950, 230, 320, 540}},
                    FrameCase{"TallParentCapped", {0, 0, 500, 20000}, false, {150, 19970 - 10060, 320, 10060}},
                    FrameCase{"ParentLowerThanMargins", {0, 0, 500, 40}, false, {150, 10, 320, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// mktime reads the fields as local time, so the expected texts hold in whatever time zone the test
// runs. Months count from 0, which makes 5 June, and -1 leaves it to the library to find out
// whether summer time applies.
std::chrono::system_clock::time_point localTime(int hour, int minute) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 3;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The hour is not reduced to twelve when the day half is added: 21:40 stays 21:40 with PM, and
// midnight is 00:00 with AM.
TEST(NotificationsPanelLayout, TimeIsA24HourClockWithItsDayHalf) {
    EXPECT_EQ(NotificationsPanelLayout::timeText(localTime(9, 5)), "09:05 AM");
    EXPECT_EQ(NotificationsPanelLayout::timeText(localTime(21, 40)), "21:40 PM");
    EXPECT_EQ(NotificationsPanelLayout::timeText(localTime(0, 0)), "00:00 AM");
}

TEST(NotificationsPanelLayout, CardShowsTheNoteAndDimsARead) {
    NotificationInfo note;
    note.title = "Mail";
    note.body = "Two new";
    note.time = localTime(13, 7);
    const NotificationCard unread = NotificationsPanelLayout::card(note);
    EXPECT_EQ(unread.title, "Mail");
    EXPECT_EQ(unread.body, "Two new");
    EXPECT_EQ(unread.time, "13:07 PM");
    EXPECT_EQ(unread.alpha, 1.0);
    // Only the read mark differs between the two cards, so the drop in alpha from 1 to 0.5 comes
    // from it alone.
    note.read = true;
    EXPECT_EQ(NotificationsPanelLayout::card(note).alpha, 0.5);
}

// True gives black at a quarter of full opacity and false gives white at half.
TEST(NotificationsPanelLayout, CardBackgroundFollowsTheTheme) {
    EXPECT_EQ(NotificationsPanelLayout::cardBackground(true), (Rgba{0, 0, 0, 0.25}));
    EXPECT_EQ(NotificationsPanelLayout::cardBackground(false), (Rgba{1, 1, 1, 0.5}));
}

} // namespace
