// Every rounded panel as a real window under Xvfb and openbox with no compositor, over a red backdrop, shown
// the way the program shows it: its X shape leaves the corners out, and what the screen shows there is the
// backdrop while the middle of each edge is the panel; it has no alpha channel. One panel, made once and kept as
// the program keeps it, then meets a compositor that starts and stops while it is hidden and while it is shown.
#include "platform/Resources.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/FavouriteActions.hpp"
#include "recipes/IconStore.hpp"
#include "state/NotificationStore.hpp"
#include "state/StoredStateLoad.hpp"
#include "support/Compositing.hpp"
#include "support/Drawing.hpp"
#include "support/MainLoop.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"
#include "ui/notifications/NotificationsWindow.hpp"
#include "ui/notifications/NotificationsWindowController.hpp"
#include "ui/panels/AddRecipeWindowController.hpp"
#include "ui/panels/InfoTextWindow.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "ui/panels/ShortcutWindow.hpp"
#include "ui/panels/UserAgentWindow.hpp"
#include "ui/password/PasswordWindow.hpp"
#include "ui/settings/ConfigMenuWindow.hpp"
#include "unit/state/FakeRecipes.hpp"
#include "unit/ui/FakeConfigMenuHost.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// After GoogleTest: Xlib's macros break its templates.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <functional>
#include <memory>
#include <string>

using namespace tav;
using namespace tav::test;

namespace {

class NoFavourites final : public FavouriteActions {
  public:
    bool updateFavoriteRecipe(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    void removeFavoriteRecipe(const std::string&) override {}
};

// What every case may build its panel from.
struct Parts {
    StoreTestBed bed;
    FakeConfigMenuHost host;
    NoFavourites favourites;
    NotificationStore notes;
    IconStore icons{resources::path("images"), {}, nullptr};
    NotificationsWindowController notifications{bed.store, notes};
};

// Keeps whatever it took to show the panel alive; answers the panel's window.
struct Shown {
    std::shared_ptr<void> owner;
    Gtk::Window* window = nullptr;
};

template <class T> Shown keep(std::shared_ptr<T> owner, Gtk::Window& window) { return {owner, &window}; }

// A frame in screen points (y up) whose top-left corner is (200, 150) in root coordinates.
Rect frameAt(double width, double height) { return ScreenSpace::shared().fromGdk(Rect{200, 150, width, height}); }

struct Case {
    std::string name;
    double radius;
    std::function<Shown(Parts&)> show;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"SettingsPanel", ConfigMenuWindow::cornerRadius,
     [](Parts& p) {
         auto window = std::make_shared<ConfigMenuWindow>(ConfigMenuView::Parts{
             p.bed.store, p.host.seams(), p.icons, [](const std::string&) { return std::string("W"); }});
         window->prepare("W");
         const Size size = window->size();
         window->present(frameAt(size.width, size.height), 0, 0);
         return keep(window, *window);
     }},
    {"UserAgentWindow", UserAgentWindow::cornerRadius,
     [](Parts&) {
         auto window = std::make_shared<UserAgentWindow>();
         window->setText("Safari");
         window->present(frameAt(420, 130));
         return keep(window, *window);
     }},
    {"FavouritePanel", AddRecipeWindow::kCornerRadius,
     [](Parts& p) {
         auto controller = std::make_shared<AddRecipeWindowController>(p.bed.indexPage, p.bed.prefs, p.favourites);
         controller->show("notes.example.org");
         return keep(controller, controller->window());
     }},
    {"ShortcutWindow", ShortcutWindow::cornerRadius,
     [](Parts&) {
         auto window = std::make_shared<ShortcutWindow>();
         window->present(frameAt(400, 260));
         return keep(window, *window);
     }},
    {"InfoTextWindow", InfoTextWindow::cornerRadius,
     [](Parts&) {
         auto window = std::make_shared<InfoTextWindow>(resources::directory());
         window->loadText("Shortcuts");
         window->present(frameAt(350, 250));
         return keep(window, *window);
     }},
    {"NotificationsWindow", NotificationsPanelLayout::cornerRadius,
     [](Parts& p) {
         auto window = std::make_shared<NotificationsWindow>(p.notifications, p.icons);
         window->showBeside(ScreenSpace::shared().fromGdk(Rect{100, 50, 800, 600}));
         return keep(window, *window);
     }},
    {"PermissionPrompt", PopupConfirmWindow::kCornerRadius,
     [](Parts& p) {
         auto prompt =
             std::make_shared<PopupConfirmWindow>(p.icons, [](const std::string&) { return std::string("W"); });
         prompt->configure("W", "https://mail.example", "Use your camera");
         prompt->presentCentredOn(ScreenSpace::shared().fromGdk(Rect{200, 150, 500, 400}));
         return keep(prompt, prompt->window);
     }},
    {"PasswordPrompt", PasswordWindow::kCornerRadius,
     [](Parts&) {
         auto window = std::make_shared<PasswordWindow>();
         window->move(200, 150);
         window->show();
         window->present();
         return keep(window, *window);
     }},
};

// Over the whole screen, so cut corners show red.
std::unique_ptr<Gtk::Window> backdrop() {
    auto screen = Gdk::Screen::get_default();
    return redBackdrop(screen->get_width(), screen->get_height());
}

class PanelShapeGui : public testing::TestWithParam<Case> {};

TEST_P(PanelShapeGui, CornersAreCutRoundWithoutACompositor) {
    const Case& c = GetParam();
    auto below = backdrop();
    ASSERT_TRUE(runUntil([&] { return below->get_mapped(); }, 5));
    ASSERT_FALSE(below->get_screen()->is_composited());
    Parts parts;
    tav::loadStoredState(parts.bed.store, parts.bed.prefs, parts.bed.indexPage);
    const Shown shown = c.show(parts);
    Gtk::Window& panel = *shown.window;
    ASSERT_TRUE(runUntil([&] { return panel.get_mapped(); }, 10));
    const Window xid = gdk_x11_window_get_xid(panel.get_window()->gobj());
    int x = 0, y = 0, w = 0, h = 0;
    // Where X has the window now; the window manager may still move it after it is first drawn.
    auto drawnAt = [&] {
        Display* display = gdk_x11_get_default_xdisplay();
        Window child = 0;
        XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        w = panel.get_allocated_width();
        h = panel.get_allocated_height();
        return !red(screenPixel(x + w / 2, y + 1)) && !red(screenPixel(x + w / 2, y + h / 2));
    };
    const int in = int(c.radius / 2); // well inside each arc's corner square, outside the arc
    auto corners = [&] { return std::array<std::pair<int, int>, 4>{{{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}}; };
    // The window below repaints what the cut uncovers when its expose arrives, later on a busy machine.
    auto cornersShowBackdrop = [&] {
        const auto points = corners();
        return std::all_of(points.begin(), points.end(),
                           [&](auto p) { return red(screenPixel(x + p.first, y + p.second)); });
    };
    ASSERT_TRUE(runUntil(drawnAt, 10));
    ASSERT_TRUE(runUntil([&] { return drawnAt() && cornersShowBackdrop(); }, 10));
    ASSERT_TRUE(panel.get_mapped()) << "still shown";
    if (const char* dir = std::getenv("TAV_SCREENSHOT_DIR"))
        saveScreenshot(std::string(dir) + "/PanelShape-" + c.name + ".png");

    for (auto [cx, cy] : corners()) {
        EXPECT_FALSE(shapeHolds(xid, cx, cy)) << "corner " << cx << "," << cy << " of " << w << "x" << h;
        EXPECT_TRUE(red(screenPixel(x + cx, y + cy))) << "corner " << cx << "," << cy << " shows the backdrop";
    }
    EXPECT_FALSE(shapeHolds(xid, in / 2, in / 2));
    for (auto [ex, ey] : {std::pair{w / 2, 1}, {w / 2, h - 2}, {1, h / 2}, {w - 2, h / 2}, {w / 2, h / 2}}) {
        EXPECT_TRUE(shapeHolds(xid, ex, ey)) << "edge point " << ex << "," << ey;
        EXPECT_FALSE(red(screenPixel(x + ex, y + ey))) << "edge point " << ex << "," << ey << " shows the panel";
    }
    // Without a compositor an alpha channel shows nothing, and the window manager frames a window that has one in
    // black of its depth: black that filled these corners from the first drawing until it followed the shape.
    EXPECT_EQ(depthOf(xid), screenDepth()) << "the panel has no alpha channel";
}

// The settings panel is made once and kept. A compositor that starts while it is hidden gives it clear corners
// and an alpha channel when it is next shown; one that stops while it is shown brings the cut back at once, and
// the alpha channel goes when the panel is next shown.
TEST(PanelCompositing, AKeptPanelFollowsACompositorThatStartsAndStops) {
    auto below = backdrop();
    ASSERT_TRUE(runUntil([&] { return below->get_mapped(); }, 5));
    Parts parts;
    loadStoredState(parts.bed.store, parts.bed.prefs, parts.bed.indexPage);
    ConfigMenuWindow panel(ConfigMenuView::Parts{parts.bed.store, parts.host.seams(), parts.icons,
                                                 [](const std::string&) { return std::string("W"); }});
    panel.prepare("W");
    Window xid = 0;
    int width = 0, height = 0;
    auto show = [&] {
        const Size size = panel.size();
        panel.present(frameAt(size.width, size.height), 0, 0);
        // Drawn once X has it mapped, and so once the toolkit gave X its shape.
        if (!runUntil([&] { return panel.get_mapped(); }, 10) || !waitForDrawing(GTK_WIDGET(panel.gobj())))
            return false;
        xid = gdk_x11_window_get_xid(panel.get_window()->gobj());
        width = panel.get_allocated_width();
        height = panel.get_allocated_height();
        return true;
    };
    // Points of the screen where X has the panel now: a corner outside the arc and the middle.
    auto at = [&](int px, int py) {
        Display* display = gdk_x11_get_default_xdisplay();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, xid, DefaultRootWindow(display), px, py, &x, &y, &child);
        return screenPixel(x, y);
    };
    auto corner = [&] { return at(1, 1); };
    auto middle = [&] { return at(width / 2, height / 2); };
    auto cornerShowsBackdrop = [&] { return runUntil([&] { return red(corner()); }, 10); };

    ASSERT_TRUE(show());
    EXPECT_EQ(depthOf(xid), screenDepth());
    EXPECT_FALSE(shapeHolds(xid, 1, 1));
    panel.orderOut();

    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not start compositing";
    ASSERT_TRUE(show());
    EXPECT_EQ(depthOf(xid), 32) << "the panel has an alpha channel once a compositor shows it";
    EXPECT_TRUE(shapeHolds(xid, 1, 1)) << "nothing is cut";
    EXPECT_TRUE(cornerShowsBackdrop()) << "the corner is clear";
    EXPECT_TRUE(runUntil(
        [&] {
            const Rgb fill = middle();
            return !red(fill) && int(fill.r) - int(fill.g) > 20;
        },
        10))
        << "the fill lets the backdrop through";

    ASSERT_TRUE(compositor.stop());
    // The toolkit hands X the new shape on its next turns.
    EXPECT_TRUE(runUntil([&] { return !shapeHolds(xid, 1, 1); }, 10)) << "the cut is back while the panel is shown";
    EXPECT_TRUE(cornerShowsBackdrop());
    EXPECT_TRUE(runUntil([&] { return std::abs(int(middle().r) - int(middle().g)) < 4; }, 10))
        << "the shown panel is opaque";
    panel.orderOut();
    ASSERT_TRUE(show());
    EXPECT_EQ(depthOf(xid), screenDepth()) << "the alpha channel went with the compositor";
    EXPECT_FALSE(shapeHolds(xid, 1, 1));
    EXPECT_TRUE(cornerShowsBackdrop());
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelShapeGui, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
