// The picture posted with a workspace's notifications, built from a real icon store over the shipped images.
#include "app/NotificationImage.hpp"
#include "platform/Resources.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <array>

using namespace tav;

namespace {

// Solid pictures are placed in an icon store's cache under a workspace id, and the notification
// pictures drawn from them are checked pixel by pixel. The single drawing function is tested for
// fitting, centring and the fallback to the program's icon. The object that keeps pictures between
// calls is tested for reusing one until the cache entry is replaced.
IconPicture solid(int width, int height) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, 0x3366ccff);
    return wrapPicture(pixbuf);
}

// Rows can be padded, so the offset uses the row stride and not width times channels. A picture
// without an alpha channel reports 255, as opaque. The point must lie inside the picture, since
// nothing checks it here.
std::array<int, 4> pixel(const IconPicture& picture, int x, int y) {
    const guint8* p = picture->get_pixels() + y * picture->get_rowstride() + x * picture->get_n_channels();
    return {p[0], p[1], p[2], picture->get_n_channels() == 4 ? p[3] : 255};
}

struct NotificationImageTest : testing::Test {
    IconStore icons{resources::path("images"), {}, nullptr};
    void setIcon(const std::string& workspaceID, IconPicture picture) {
        // A new WorkspaceIconImage is made on each call, so setting an id again replaces the
        // object as well as its picture.
        icons.workspaceIconCache[workspaceID] = std::make_shared<WorkspaceIconImage>(picture, false, nullptr);
    }
};

TEST_F(NotificationImageTest, AWideIconIsFittedAndCentredOnATransparentSquare) {
    setIcon("W", solid(160, 40));
    const auto image = notificationImage(icons, "W");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->get_width(), 80);
    EXPECT_EQ(image->get_height(), 80);
    ASSERT_TRUE(image->get_has_alpha());
    EXPECT_EQ(pixel(image, 40, 40), (std::array<int, 4>{0x33, 0x66, 0xcc, 0xff}));
    // 160 by 40 is halved to 80 by 20, which leaves (80 - 20) / 2 = 30 clear rows above. Rows 30
    // to 49 are therefore opaque, and 29 and 50 are transparent.
    EXPECT_EQ(pixel(image, 0, 30)[3], 255);
    EXPECT_EQ(pixel(image, 79, 49)[3], 255);
    EXPECT_EQ(pixel(image, 40, 29)[3], 0);
    EXPECT_EQ(pixel(image, 40, 50)[3], 0);
}

TEST_F(NotificationImageTest, AWorkspaceIconWithoutPictureGivesTheProgramsIcon) {
    setIcon("W", IconPicture());
    setIcon("App", icons.appIcon());
    const auto image = notificationImage(icons, "W");
    const auto expected = notificationImage(icons, "App");
    ASSERT_TRUE(image && expected);
    EXPECT_EQ(image->get_width(), 80);
    // The byte count comes from the first picture's layout, so the comparison relies on both
    // having the same stride and height.
    const auto size = std::size_t(image->get_rowstride()) * image->get_height();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->get_pixels()), size),
              std::string(reinterpret_cast<const char*>(expected->get_pixels()), size));
}

// A flood of notes must not draw a picture per note: the pixels are the same until the icon changes.
TEST_F(NotificationImageTest, AWorkspacesPictureIsDrawnAgainOnlyWhenItsIconChanges) {
    NotificationImages images(icons);
    setIcon("W", solid(160, 40));
    setIcon("V", solid(40, 160));
    const auto first = images.imageFor("W");
    ASSERT_TRUE(first);
    // This compares the handles, not the pixels: the very same picture object must come back.
    EXPECT_EQ(images.imageFor("W"), first) << "the same icon is not drawn again";
    const auto other = images.imageFor("V");
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(pixel(other, 40, 0)[3], 255) << "a tall icon fills the height";

    setIcon("W", solid(40, 160));
    const auto redrawn = images.imageFor("W");
    ASSERT_TRUE(redrawn);
    EXPECT_NE(redrawn, first);
    // The new icon is fitted to 20 by 80, in columns 30 to 49. The old wide one gave the opposite
    // at both points: clear at (40, 0) and opaque at (0, 40).
    EXPECT_EQ(pixel(redrawn, 40, 0)[3], 255) << "the picture follows the new icon";
    EXPECT_EQ(pixel(redrawn, 0, 40)[3], 0);
}

} // namespace
