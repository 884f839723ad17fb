// The offloaded pad's placeholder in a real window under Xvfb, driven with XTest: which presses wake the
// workspace (through a recording host), and how the power icon follows the theme.
#include "pads/PadOffloadedView.hpp"
#include "controls/ThemeHelper.hpp"
#include "support/MainLoop.hpp"
#include "support/XTestDriver.hpp"
#include "unit/pads/PadFakes.hpp"

#include <gtest/gtest.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

namespace tav::test {
namespace {

// The window's top-left corner on the root window and its size.
constexpr int left = 200, top = 150, width = 400, height = 300;

// Members are destroyed in reverse order, so the view goes first, while the window that shows its
// widget and the store and host it was built with still exist.
struct PlaceholderRig {
    FakeStore store;
    FakeHost host;
    XTestDriver input;
    Gtk::Window window;
    std::unique_ptr<PadOffloadedView> view;

    PlaceholderRig() {
        // The press tests expect this workspace ID in the host's offloadToggles, so the two must
        // stay equal.
        store.pads["p"] = PadInfoView{.padID = "p", .domainID = "chat.example", .workspaceID = "ws"};
        view = std::make_unique<PadOffloadedView>("p", store, host);
        // Without a title bar the content starts at the window's own corner, so points worked out
        // from left and top fall on the view.
        window.set_decorated(false);
        window.set_default_size(width, height);
        window.move(left, top);
        window.add(*view->widget());
        window.show_all();
        window.present();
    }
    // Each test asserts this before it sends input: a key goes to whichever window has the focus,
    // so being mapped is not enough. Gives up after 10 seconds.
    bool mapped() {
        return runUntil([this] { return window.get_mapped() && input.focusIsIn(left, top, width, height); }, 10);
    }
};

enum class Press { leftClick, rightClick, returnKey, otherKey };
struct PressCase {
    const char* name;
    Press press;
    bool wakes;
};

struct PressTest : testing::TestWithParam<PressCase> {};

TEST_P(PressTest, WakesTheWorkspaceOfItsPad) {
    PlaceholderRig rig;
    ASSERT_TRUE(rig.mapped());
    switch (GetParam().press) {
    case Press::leftClick:
    case Press::rightClick:
        // The middle of the window in root coordinates: 200 + 400 / 2 = 400 across, 150 + 300 / 2
        // = 300 down.
        rig.input.moveTo(left + width / 2, top + height / 2);
        // X numbers the left button 1 and the right button 3.
        rig.input.click(GetParam().press == Press::leftClick ? 1 : 3);
        break;
    case Press::returnKey:
        rig.input.key(XK_Return);
        break;
    case Press::otherKey:
        rig.input.key(XK_a);
        break;
    }
    // An expected wake ends the wait as soon as it is recorded. Its absence has no event to wait
    // for, so the other case gives a stray wake half a second to show up.
    if (GetParam().wakes)
        EXPECT_TRUE(runUntil([&] { return !rig.host.offloadToggles.empty(); }, 10));
    else
        runFor(0.5);
    // Comparing the whole list also catches a repeated wake or a wrong workspace.
    EXPECT_EQ(rig.host.offloadToggles, GetParam().wakes ? std::vector<std::string>{"ws"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
                         testing::Values(PressCase{"LeftClick", Press::leftClick, true},
                                         PressCase{"RightClick", Press::rightClick, true},
                                         PressCase{"Return", Press::returnKey, true},
                                         PressCase{"AnotherKey", Press::otherKey, false}),
                         [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(PadOffloadedView, AClickAfterItsRecordWentDoesNothing) {
    PlaceholderRig rig;
    ASSERT_TRUE(rig.mapped());
    // Cleared only after the view is built and on screen, so the click reaches a live view whose
    // pad the store no longer holds.
    rig.store.pads.clear();
    rig.input.moveTo(left + width / 2, top + height / 2);
    rig.input.click();
    runFor(0.5);
    EXPECT_TRUE(rig.host.offloadToggles.empty());
}

TEST(PadOffloadedView, ADoubleClickWakesOnce) {
    PlaceholderRig rig;
    ASSERT_TRUE(rig.mapped());
    rig.input.moveTo(left + width / 2, top + height / 2);
    rig.input.click();
    rig.input.click();
    // A fixed wait, since stopping at the first toggle could miss a second one.
    runFor(0.5);
    EXPECT_EQ(rig.host.offloadToggles.size(), 1u) << "a second wake would offload the workspace again";
}

TEST(PadOffloadedView, TheIconTurnsWhiteOnADarkThemeAndStaysDimmed) {
    PlaceholderRig rig;
    ASSERT_TRUE(rig.mapped());
    EXPECT_EQ(rig.view->enableButton().colors().iconColor, std::optional(Rgba::black()));
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    refreshDarkTheme();
    ASSERT_TRUE(isDarkTheme());
    rig.view->updateTheme();
    EXPECT_EQ(rig.view->enableButton().colors().iconColor, std::optional(Rgba::white()));
    // GTK 3 keeps a widget's opacity in one byte, so the value read back may be off by up to one
    // step of 255.
    EXPECT_NEAR(rig.view->enableButton().get_opacity(), PadOffloadedView::kButtonAlpha, 1.0 / 255);
    // The setting is shared by the whole process, so it is put back for the tests that follow.
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = false;
    refreshDarkTheme();
}

} // namespace
} // namespace tav::test
