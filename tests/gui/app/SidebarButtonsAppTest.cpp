// The sidebar's buttons in the real program under Xvfb, clicked with XTest where a person would: the pin
// keeps the pads in after a click elsewhere and is stored, the hide button slides them out, and the gear's
// menu shows the shortcut text, which a key puts away (checked on a few screen pixels).
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace tav::test;

namespace {

bool pageWhite(const Rgb& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

// The pads are in, placed, and the index page is drawn.
std::optional<ScreenRect> padShown() {
    if (!runUntil([] { return storedMainState() == 0; }, 30)) return std::nullopt;
    const auto pad = waitForMainPadOnScreen();
    if (!pad) return std::nullopt;
    const int cx = pad->x + pad->width / 2, cy = pad->y + pad->height / 2;
    if (!runUntil([&] { return pageWhite(screenPixel(cx, cy)); }, 60)) return std::nullopt;
    return pad;
}

void clickAt(XTestDriver& input, int x, int y) {
    input.moveTo(x, y);
    runFor(0.2);
    input.click();
}

std::optional<bool> storedAutoSlideOut() {
    const auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->contains("autoSlideOut")) return std::nullopt;
    return (*prefs)["autoSlideOut"].get<bool>();
}

// Centres of the buttons in the side strip at full scale: hide 10 + 9, pin 34.9 + 7.5, gear 55.9 + 9 down.
constexpr int kHideY = 19, kPinY = 42, kGearY = 65;

TEST(SidebarButtonsApp, ThePinKeepsThePadsInAfterAClickElsewhereAndTheHideButtonSlidesThemOut) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = padShown();
    ASSERT_TRUE(pad);
    XTestDriver input;

    clickAt(input, pad->x + 15, pad->y + kPinY);
    ASSERT_TRUE(runUntil([] { return storedAutoSlideOut() == false; }, 10)) << "the pin stores autoSlideOut";

    clickAt(input, 40, 400);
    runFor(1.5);
    EXPECT_EQ(storedMainState(), 0) << "pinned pads stay in after a click elsewhere";

    clickAt(input, pad->x + 15, pad->y + kHideY);
    EXPECT_TRUE(runUntil([] { return storedMainState() == 1; }, 10)) << "the hide button slides the pads out";
    EXPECT_EQ(storedAutoSlideOut(), false);
}

bool panelGrey(const Rgb& p) { return p.r >= 226 && p.r <= 244 && p.g == p.r && p.b == p.r; }
bool textDark(const Rgb& p) { return p.r < 110 && p.g < 110 && p.b < 110; }

TEST(SidebarButtonsApp, KeyboardShortcutsFromTheGearsMenuShowsTheTextUntilAKey) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto pad = padShown();
    ASSERT_TRUE(pad);
    XTestDriver input;

    // 350 x 250 centred on the 1280 x 800 screen.
    const int x = (1280 - 350) / 2, y = (800 - 250) / 2, area = 350 * 250;
    const int greyBefore = countScreenPixels(x, y, 350, 250, panelGrey);

    clickAt(input, pad->x + 15, pad->y + kGearY);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the menu is up";
    // Preferences..., into its submenu, and up from its first row past About and Release Notes.
    input.key(XK_Down);
    runFor(0.1);
    input.key(XK_Right);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 2; }, 30)) << "the submenu is up";
    for (int i = 0; i < 3; ++i) {
        input.key(XK_Up);
        runFor(0.1);
    }
    input.key(XK_Return);

    ASSERT_TRUE(runUntil([&] { return countScreenPixels(x, y, 350, 250, panelGrey) > area / 2; }, 10))
        << "the panel covers the middle of the screen";
    EXPECT_TRUE(runUntil([&] { return countScreenPixels(x, y, 350, 250, textDark) > 300; }, 10))
        << "with its text on it";
    EXPECT_LT(countScreenPixels(x - 20, y - 20, 10, 10, panelGrey), 100) << "and nothing outside its frame";
    if (const char* dir = std::getenv("TAV_ARTIFACT_DIR"); dir && *dir)
        saveScreenshot(std::string(dir) + "/keyboard-shortcuts.png");

    input.key(XK_a);
    EXPECT_TRUE(runUntil([&] { return countScreenPixels(x, y, 350, 250, panelGrey) <= greyBefore; }, 5))
        << "a key puts it away";
}

} // namespace
