// The tray's picture: the name the state gives, and the shipped picture picked from the stores.
#include "app/status/StatusImage.hpp"

#include "platform/Resources.hpp"
#include "recipes/IconStore.hpp"
#include "state/NotificationStore.hpp"

#include "../state/FakeRecipes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// One row of the name table. The position is kept as a plain number and wrapped in PadPosition by
// the test body, so the rows show the combined values directly.
struct StatusCase {
    const char* name;
    std::int64_t unread;
    std::int64_t maxBadge;
    PadTriggerPlace trigger;
    std::int64_t position;
    const char* image;
};

class StatusImageChoice : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusImageChoice, Names) {
    const auto& c = GetParam();
    EXPECT_EQ(statusImageName(c.unread, c.maxBadge, PadPosition(c.position), c.trigger), c.image);
}

// The match is exact: with no unread notes, this value as maxBadge gives the red picture, while
// one less gives yellow, as a badge of 1 does.
constexpr std::int64_t kMention = 9007199254740991;
using enum PadTriggerPlace;

// Position values add up from the sides: 1 gives L, 2 gives R, and 4 and 8 add top and bottom. So
// 9 is 8 + 1, which Corner names BL, while Edge drops the vertical part and turns 10 (8 + 2) into
// plain R. Unread notes are judged before badges, hence red for 3 unread with a badge of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusImageChoice,
    testing::Values(StatusCase{"UnreadNote", 1, 0, Edge, 2, "StatusBarIconRedR"},
                    StatusCase{"UnreadBeatsBadge", 3, 5, Edge, 2, "StatusBarIconRedR"},
                    StatusCase{"Nothing", 0, 0, Edge, 2, "StatusBarIconClearR"},
                    StatusCase{"Badge", 0, 1, Edge, 2, "StatusBarIconYellowR"},
                    StatusCase{"MentionBadge", 0, kMention, Edge, 2, "StatusBarIconRedR"},
                    StatusCase{"OneBelowMention", 0, kMention - 1, Edge, 2, "StatusBarIconYellowR"},
                    StatusCase{"EdgeLeft", 0, 0, Edge, 1, "StatusBarIconClearL"},
                    StatusCase{"EdgeIgnoresVertical", 0, 0, Edge, 10, "StatusBarIconClearR"},
                    StatusCase{"CornerTopRight", 0, 0, Corner, 6, "StatusBarIconClearTR"},
                    StatusCase{"CornerBottomRight", 0, 0, Corner, 10, "StatusBarIconClearBR"},
                    StatusCase{"CornerTopLeft", 0, 0, Corner, 5, "StatusBarIconClearTL"},
                    StatusCase{"CornerBottomLeft", 0, 1, Corner, 9, "StatusBarIconYellowBL"},
                    StatusCase{"CornerWithoutVerticalIsTop", 0, 0, Corner, 2, "StatusBarIconClearTR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusImage, PicksTheShippedPictureForTheStoredPlaceBadgesAndUnreadNotes) {
    StoreTestBed bed;
    NotificationStore notes;
    IconStore icons{resources::path("images"), IconStore::Sources{}, nullptr};
    bed.prefs.setPadTriggerPlace(PadTriggerPlace::Corner);
    bed.prefs.setMainPosition(PadPosition(9));
    bed.store.setBadge("A", 2);
    EXPECT_EQ(statusImage(icons, bed.store, bed.prefs, notes), icons.statusBarIconsMap().at("StatusBarIconYellowBL"));
    // The note belongs to workspace B while the badge sits on A. The picture still turns red,
    // because the choice looks at unread notes across workspaces before it looks at badges. The
    // corner suffix stays BL, since the stored place has not changed.
    notes.add(NotificationInfo{.workspaceID = "B", .id = 1});
    EXPECT_EQ(statusImage(icons, bed.store, bed.prefs, notes), icons.statusBarIconsMap().at("StatusBarIconRedBL"));
}

} // namespace
