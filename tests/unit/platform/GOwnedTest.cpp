/*
 * Checks that the holders for GLib objects and allocations give back each reference exactly when
 * they should. Object tests watch a plain GObject through a weak reference that sets a flag when
 * the object goes, and move its single starting reference through adopt, copy, move, retain and
 * release. The other tests fill boxes for strings and errors, directly or through the out
 * parameters of GLib calls.
 */
#include "platform/GOwned.hpp"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tav {
namespace {

struct Watched {
    GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    bool gone = false;
    Watched() {
        // The callback writes through the address of this member, so a Watched must stay in place
        // and outlive its object; the tests declare it before the holders.
        g_object_weak_ref(
            object, [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &gone);
    }
};

TEST(GRef, AdoptedObjectIsReleasedOnceWhenTheLastHolderGoes) {
    Watched w;
    {
        auto first = GRef<GObject>::adopt(w.object);
        GRef<GObject> copy = first;
        // The count goes 1 on adopt, 2 with the copy, still 2 after the move, 1 after the reset,
        // and 0 when the block ends.
        GRef<GObject> moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(copy, moved);
        copy.reset();
        EXPECT_FALSE(w.gone);
    }
    EXPECT_TRUE(w.gone);
}

TEST(GRef, RetainKeepsTheOwnersReferenceAndReleaseHandsOurOneOver) {
    Watched w;
    { auto held = GRef<GObject>::retain(w.object); }
    EXPECT_FALSE(w.gone) << "retain must not take the owner's reference";
    auto again = GRef<GObject>::adopt(w.object);
    // Release gives the pointer up without dropping the reference, so the raw pointer must be
    // unreferenced by hand.
    GObject* raw = again.release();
    EXPECT_FALSE(again);
    EXPECT_FALSE(w.gone);
    g_object_unref(raw);
    EXPECT_TRUE(w.gone);
}

TEST(GBox, FreesWithItsOwnFunctionAndSkipsNull) {
    GChars text(g_strdup("kept until the holder goes"));
    EXPECT_STREQ(text.get(), "kept until the holder goes");
    // Stays empty to the end, so its destructor meets null.
    GErrorBox none;
    GErrorBox error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "failed"));
    EXPECT_EQ(error->code, G_IO_ERROR_FAILED);
}

TEST(Into, TheHolderTakesWhatTheCallHandsBackBeforeTheIfBody) {
    // Starts full because GLib wants an error location to hold null before a call: into() has to
    // clear the old error first.
    GErrorBox error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "an earlier failure, freed on the way"));
    GChars contents;
    if (g_file_get_contents("/nonexistent/folder/file", into(contents), nullptr, into(error))) {
        ADD_FAILURE() << "a missing file was read";
    } else {
        ASSERT_TRUE(error);
        EXPECT_TRUE(g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) << error->message;
    }
    EXPECT_FALSE(contents);

    GChars path(g_build_filename(g_get_tmp_dir(), "gowned-into-XXXXXX", nullptr));
    // Replaces the X's inside the path's own buffer, so from here on the path names the file that
    // was created.
    const int fd = g_mkstemp(path.get());
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(g_file_set_contents(path.get(), "stored", -1, nullptr));
    // The error still holds the failure of the first read, so finding it empty below proves that
    // it was cleared.
    if (g_file_get_contents(path.get(), into(contents), nullptr, into(error))) {
        EXPECT_STREQ(contents.get(), "stored");
        EXPECT_FALSE(error) << "a call that succeeds leaves the holder empty";
    } else {
        ADD_FAILURE() << error->message;
    }
    g_unlink(path.get());
}

} // namespace
} // namespace tav
