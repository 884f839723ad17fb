// The real program under Xvfb and openbox, its menus opened with XTest clicks as a user opens them: where each
// menu's window lands against the pointer, as X reports it, and whether it wears the light or the dark look
// that a desktop portal on the test's bus announces.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/FakeColourSchemePortal.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"
#include "support/ShownWindows.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

using namespace tav::test;
using nlohmann::json;

namespace {

// An 8 x 8 solid magenta PNG, a colour nothing else on the index page shows.
const std::string kMagentaIcon =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAIAQMAAAD+wSzIAAAAA1BMVEX/AP804Oa6"
    "AAAAC0lEQVQI12NgQAUAABAAAaHFIcEAAAAASUVORK5CYII=";

bool near(const Rgb& p, int r, int g, int b, int slack) {
    return std::abs(p.r - r) <= slack && std::abs(p.g - g) <= slack && std::abs(p.b - b) <= slack;
}

using Spot = std::optional<std::pair<int, int>>;

Spot favouriteTile() {
    return findScreenPixels([](const Rgb& p) { return near(p, 255, 0, 255, 6); });
}
// The search field's engine button, by its icon's main colour.
Spot engineButton() {
    return findScreenPixels([](const Rgb& p) { return near(p, 59, 120, 231, 10); });
}
// A bare spot of the index pad's side strip, halfway down.
Spot sideStrip() {
    const auto pad = waitForMainPadOnScreen();
    if (!pad) return std::nullopt;
    return std::pair{pad->x + 12, pad->y + pad->height / 2};
}

struct Case {
    std::string name;
    std::function<Spot()> spot;
    int button;
    int dx, dy; // the menu's top-left corner from the pointer
    bool dark;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MenuPlacementApp : public testing::TestWithParam<Case> {
  protected:
    void TearDown() override {
        if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
            saveScreenshot(std::string(dir) + "/MenuPlacement-" + GetParam().name + ".png");
    }
};

TEST_P(MenuPlacementApp, TheMenuOpensAtItsOffsetFromThePointerInTheDesktopsLook) {
    const Case& c = GetParam();
    FakeColourSchemePortal portal(c.dark ? 1 : 2);
    ASSERT_TRUE(portal.start());
    writeStoredDocument("indexPagePrefs", json{{"searchEngine", "google"},
                                               {"suggestionOn", false},
                                               {"favRecipes", json::array({{{"domainID", "notes.example.org"},
                                                                            {"title", "Notes"},
                                                                            {"icon", kMagentaIcon},
                                                                            {"url", "https://notes.example.org/"}}})}});
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([] { return favouriteTile() && engineButton(); }, 80)) << "the index page is drawn";
    runFor(1.0); // past the first show's pause of the click-outside monitor
    const Spot spot = c.spot();
    ASSERT_TRUE(spot);

    XTestDriver input;
    input.moveTo(spot->first, spot->second);
    runFor(0.2);
    input.click(c.button);
    ASSERT_TRUE(runUntil([] { return !shownMenuFrames().empty(); }, 30)) << "the menu opens";
    // Drawn in the desktop's look: a menu's window can show before the look reaches its drawing.
    runUntil(
        [&c] {
            const auto frames = shownMenuFrames();
            if (frames.empty()) return false;
            const MenuFrame m = frames.front();
            const int plain = countScreenPixels(m.x, m.y, m.width, m.height, [&c](const Rgb& p) {
                return c.dark ? (p.r < 90 && p.g < 90 && p.b < 90) : (p.r > 200 && p.g > 200 && p.b > 200);
            });
            return plain > m.width * m.height / 2;
        },
        10);
    int x = 0, y = 0;
    input.pointer(x, y);
    const MenuFrame menu = shownMenuFrames().front();
    EXPECT_EQ(menu.x - x, c.dx);
    EXPECT_EQ(menu.y - y, c.dy);

    // Most of the menu is its background, in the look the desktop asked for.
    const int area = menu.width * menu.height;
    const int dark = countScreenPixels(menu.x, menu.y, menu.width, menu.height,
                                       [](const Rgb& p) { return p.r < 90 && p.g < 90 && p.b < 90; });
    const int light = countScreenPixels(menu.x, menu.y, menu.width, menu.height,
                                        [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    if (c.dark)
        EXPECT_GT(dark, area / 2) << light << " light pixels of " << area;
    else
        EXPECT_GT(light, area / 2) << dark << " dark pixels of " << area;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuPlacementApp,
                         testing::Values(Case{"FavouriteEditMenuLight", favouriteTile, 3, 0, 2, false},
                                         Case{"SearchEngineMenuDark", engineButton, 1, 0, 2, true},
                                         Case{"SideStripMenuLight", sideStrip, 3, -5, 2, false},
                                         Case{"SideStripMenuDark", sideStrip, 3, -5, 2, true}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
