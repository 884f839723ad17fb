// The real program under Xvfb: "Corner" chosen in the pad's menu moves the trackers to the screen's corners
// at once, without a relaunch; resting on the edge then does nothing and resting on the corner slides in.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
// After the test headers: Xlib's macros clash with their names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <set>

using namespace tav::test;

namespace {

constexpr int screenWidth = 1280, screenHeight = 800;

int storedInt(const char* key) {
    auto prefs = storedDocument("globalPrefs");
    return prefs && prefs->contains(key) && (*prefs)[key].is_number_integer() ? (*prefs)[key].get<int>() : -1;
}

// The mapped override-redirect windows of the root that are at least menu-sized: menus and their submenus.
struct Popup {
    Window id;
    int x, y, width, height;
};
std::vector<Popup> popups() {
    std::vector<Popup> found;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return found;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, children[i], &a)) continue;
            if (a.map_state == IsViewable && a.override_redirect && a.width >= 60 && a.height >= 40)
                found.push_back({children[i], a.x, a.y, a.width, a.height});
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

std::optional<Popup> newPopup(const std::set<Window>& known) {
    for (const Popup& p : popups())
        if (!known.count(p.id)) return p;
    return std::nullopt;
}

std::set<Window> ids(const std::vector<Popup>& list) {
    std::set<Window> result;
    for (const Popup& p : list)
        result.insert(p.id);
    return result;
}

TEST(CornerTrigger, ChoosingCornerMovesTheTriggerToTheCornerAtOnce) {
    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    const auto placed = waitForMainPadSlidIn();
    ASSERT_TRUE(placed);
    const ScreenRect pad = *placed;
    const bool padOnLeft = (storedInt("mainPosition") & 1) != 0;
    // Corner trackers sit at the bottom corners, or at the top ones for a pad at the top.
    const int cornerY = (storedInt("mainPosition") & 4) != 0 ? 0 : screenHeight - 1;
    ASSERT_NE(storedInt("padTriggerPlace"), 1) << "the edge at first";
    runFor(2.0); // the sidebar is drawn and the show's pause is over

    // The pad's menu from its side strip, then its preferences submenu by the keyboard.
    XTestDriver input;
    std::set<Window> known = ids(popups());
    input.moveTo(pad.x + 15, pad.y + pad.height / 2);
    runFor(0.2);
    input.click(3);
    std::optional<Popup> menu;
    ASSERT_TRUE(runUntil([&] { return (menu = newPopup(known)).has_value(); }, 10)) << "the menu is up";
    known.insert(menu->id);
    runFor(0.5);
    input.key(XK_Down);
    runFor(0.2);
    input.key(XK_Right);
    std::optional<Popup> submenu;
    ASSERT_TRUE(runUntil([&] { return (submenu = newPopup(known)).has_value(); }, 10)) << "the submenu is up";
    runFor(0.5);

    // The trigger chooser heads the submenu: Edge on the left half, Corner on the right.
    input.moveTo(submenu->x + submenu->width * 3 / 4, submenu->y + 40);
    runFor(0.3);
    input.click();
    ASSERT_TRUE(runUntil([] { return storedInt("padTriggerPlace") == 1; }, 10)) << "Corner is stored";
    ASSERT_TRUE(runUntil(
        [&] {
            const auto shown = ids(popups());
            return !shown.count(menu->id) && !shown.count(submenu->id);
        },
        5))
        << "the choice closes the menu";

    // Slid out by a click on the desktop, far from the pad.
    runFor(1.0);
    input.moveTo(padOnLeft ? screenWidth - 40 : 40, 400);
    runFor(0.1);
    input.click();
    ASSERT_TRUE(runUntil([] { return storedMainState() == 1; }, 10));
    runFor(1.0);

    const int edgeX = padOnLeft ? 0 : screenWidth - 1;
    input.moveTo(edgeX, screenHeight / 2);
    runFor(1.5);
    EXPECT_EQ(storedMainState(), 1) << "the edge no longer triggers";

    input.moveTo(padOnLeft ? 200 : screenWidth - 200, cornerY);
    runFor(0.3);
    input.moveTo(edgeX, cornerY);
    EXPECT_TRUE(runUntil([] { return storedMainState() == 0; }, 10)) << "resting on the corner slides in";
}

} // namespace
