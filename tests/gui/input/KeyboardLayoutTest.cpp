// The live keymap read over xkbcommon-x11: key texts follow the server's layout, also after it changes, and a
// pad's key press is named in the layout group its own event carries.
#include "platform/KeyboardLayout.hpp"
#include "pads/PadKeyEvents.hpp"
#include "support/MainLoop.hpp"
#include "ui/menus/KeyCodeTransformer.hpp"

#include <glib.h>
#include <gtest/gtest.h>

using tav::KeyboardLayout;
using tav::KeyCodeTransformer;
using namespace tav::test;

namespace {

void setLayout(const char* layouts) {
    const char* argv[] = {"setxkbmap", "-layout", layouts, nullptr};
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                             nullptr, &status, nullptr));
    ASSERT_EQ(status, 0);
}

std::string liveCharacter(int macKeyCode) {
    const KeyboardLayout* layout = KeyboardLayout::current();
    return layout ? layout->character(macKeyCode) : "(no keymap)";
}

} // namespace

TEST(LiveKeyboardLayout, FollowsTheServersLayoutWhenItChanges) {
    ASSERT_NE(KeyboardLayout::current(), nullptr);
    EXPECT_EQ(liveCharacter(12), "q");
    EXPECT_EQ(KeyCodeTransformer::keyString(12, 0x100), "q");

    setLayout("fr");
    ASSERT_TRUE(runUntil([] { return liveCharacter(12) == "a"; }, 5)) << liveCharacter(12);
    EXPECT_EQ(KeyCodeTransformer::keyString(12, 0x100), "a");
    EXPECT_EQ(KeyCodeTransformer::keyString(122, 0), "\uF704");
    EXPECT_EQ(KeyboardLayout::current()->keyName(18), "one");

    // A Cyrillic first group: the Latin group names the keys.
    setLayout("ru,us");
    ASSERT_TRUE(runUntil([] { return liveCharacter(12) == "q"; }, 5)) << liveCharacter(12);
    EXPECT_EQ(KeyboardLayout::current()->keyName(45), "n");
}

// Asking the server for its group on every key made each press wait for a round trip to the X server, which a
// busy machine turns into typing lag; the event already says which group was active.
TEST(LiveKeyboardLayout, PadKeysAreNamedInTheGroupTheirEventCarries) {
    setLayout("fr,us");
    ASSERT_TRUE(runUntil([] { return liveCharacter(12) == "a"; }, 5)) << "the server's first group is active";
    GdkEventKey press{};
    press.type = GDK_KEY_PRESS;
    press.hardware_keycode = 24; // the key right of Tab: A on AZERTY, Q on QWERTY
    press.group = 1;
    EXPECT_EQ(tav::padKeyEventFrom(press).keyName, "q");
    press.group = 0;
    EXPECT_EQ(tav::padKeyEventFrom(press).keyName, "a");
}
