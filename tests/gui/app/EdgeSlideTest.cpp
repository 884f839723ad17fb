// The real program under Xvfb: with the pads slid out, resting the pointer on the pads' screen edge slides
// them back in; brushing the edge on the way past does not.
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace tav::test;
using nlohmann::json;

namespace {

std::optional<json> globalPrefs() {
    auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->is_object()) return std::nullopt;
    return prefs;
}

int intPref(const char* key) {
    auto prefs = globalPrefs();
    return prefs && prefs->contains(key) && (*prefs)[key].is_number_integer() ? (*prefs)[key].get<int>() : -1;
}

// The 1280 x 800 test screen; a point well inside the pad when it is slid in at the right edge, and its
// mirror at the left.
constexpr int screenWidth = 1280;
constexpr int padInset = 280, padY = 600;

class EdgeSlide : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 30)) << "the first launch slides in";
        const int position = intPref("mainPosition");
        ASSERT_GE(position, 0);
        padOnLeft = (position & 1) != 0;
        ASSERT_TRUE(runUntil([this] { return !desktopAtPad(); }, 30)) << "the pad is drawn";
        runFor(1.0); // the first show's pause is over

        // A click on the desktop, on the far side from the pad, slides the pad out.
        input.moveTo(padOnLeft ? screenWidth - 40 : 40, 400);
        runFor(0.1);
        input.click();
        ASSERT_TRUE(runUntil([] { return intPref("mainState") == 1; }, 10));
        ASSERT_TRUE(runUntil([this] { return desktopAtPad(); }, 10)) << "the pad has left the screen";
        runFor(0.5); // past the pause that follows a slide
    }

    int edgeX() const { return padOnLeft ? 0 : screenWidth - 1; }

    bool desktopAtPad() const {
        const auto p = screenPixel(padOnLeft ? padInset : screenWidth - padInset, padY);
        return p.r < 30 && p.g < 30 && p.b < 30;
    }

    ProgramUnderTest app;
    XTestDriver input;
    bool padOnLeft = false;
};

TEST_F(EdgeSlide, RestingOnTheEdgeSlidesThePadIn) {
    input.moveTo(edgeX(), 400);
    EXPECT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 10));
    EXPECT_TRUE(runUntil([this] { return !desktopAtPad(); }, 10)) << "the pad is back on screen";
}

TEST_F(EdgeSlide, BrushingTheEdgeLeavesThePadOut) {
    // In and out again at once, as a pointer passing over the edge on its way elsewhere.
    for (int y : {300, 400, 500}) {
        input.moveThrough(edgeX(), y, padOnLeft ? screenWidth - 200 : 200, y);
        runFor(0.3);
    }
    runFor(1.0);
    EXPECT_EQ(intPref("mainState"), 1);
    EXPECT_TRUE(desktopAtPad());

    // The edge still answers a rest afterwards: the brush left nothing pending or frozen.
    input.moveTo(edgeX(), 400);
    EXPECT_TRUE(runUntil([] { return intPref("mainState") == 0; }, 10));
}

} // namespace
