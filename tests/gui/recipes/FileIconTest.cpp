// Local-file icons with GTK running: a cached thumbnail is used when one exists, else the theme's icon for
// the file type at 64 px; an address that is not valid gives nothing.
#include "recipes/IconStore.hpp"

#include "support/TempDir.hpp"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

using namespace tav;
using tav::test::TempDir;

namespace {

std::string fileAddress(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string out = uri;
    g_free(uri);
    return out;
}

TEST(FileIcon, FallsBackToTheThemeIconAt64Pixels) {
    TempDir dir;
    tav::test::writeFile(dir.file("notes.txt"), "hello\n");
    const IconPicture picture = fileIconImage(fileAddress(dir.file("notes.txt")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 64);
    EXPECT_EQ(picture->get_height(), 64);
}

TEST(FileIcon, UsesACachedThumbnailAtItsOwnSize) {
    TempDir dir;
    tav::test::writeFile(dir.file("paper.pdf"), "%PDF-1.4\n");
    const std::string uri = fileAddress(dir.file("paper.pdf"));
    GStatBuf st;
    ASSERT_EQ(g_stat(dir.file("paper.pdf").c_str(), &st), 0);

    // A thumbnail as a desktop thumbnailer would have left it: named by the address's MD5, tagged with its
    // address and modification time.
    gchar* md5 = g_compute_checksum_for_string(G_CHECKSUM_MD5, uri.c_str(), -1);
    const std::string folder = std::string(g_get_user_cache_dir()) + "/thumbnails/normal";
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string thumbnail = folder + "/" + md5 + ".png";
    g_free(md5);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 40, 24);
    gdk_pixbuf_fill(pixbuf, 0xcc3333ff);
    const std::string mtime = std::to_string(static_cast<long long>(st.st_mtime));
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, thumbnail.c_str(), "png", nullptr, "tEXt::Thumb::URI", uri.c_str(),
                                "tEXt::Thumb::MTime", mtime.c_str(), nullptr));
    g_object_unref(pixbuf);

    const IconPicture picture = fileIconImage(uri);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 40);
    EXPECT_EQ(picture->get_height(), 24);
}

TEST(FileIcon, InvalidAddressGivesNothing) {
    EXPECT_FALSE(fileIconImage("file://%zz/not valid"));
    EXPECT_FALSE(fileIconImage("not an address"));
}

} // namespace
