// The real program under a tray host written here: its status menu, walked with the keyboard as a person
// would, opens the About panel, which the window manager shows above other windows and on every desktop.
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/ShownWindows.hpp"
#include "support/WindowProperties.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

using namespace tav::test;

namespace {

struct ManagedWindow {
    bool found = false;
    bool above = false;
    bool sticky = false;
};

// The window manager's view of the window with this title.
ManagedWindow managedWindow(const std::string& title) {
    ManagedWindow result;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return result;
    for (Atom window : longsProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST")) {
        if (textProperty(display, Window(window), "_NET_WM_NAME") != title) continue;
        result.found = true;
        for (Atom state : longsProperty(display, Window(window), "_NET_WM_STATE")) {
            result.above |= state == XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
            result.sticky |= state == XInternAtom(display, "_NET_WM_STATE_STICKY", False);
        }
        // "On every desktop" is the desktop number with all bits set (Xlib hands it over sign-extended).
        for (Atom desktop : longsProperty(display, Window(window), "_NET_WM_DESKTOP"))
            result.sticky |= (desktop & 0xFFFFFFFFul) == 0xFFFFFFFFul;
    }
    XCloseDisplay(display);
    return result;
}

TEST(AboutPanelApp, TheStatusMenusAboutItemShowsThePanelAboveOtherWindowsOnEveryDesktop) {
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([&] { return !watcher.registrations().empty(); }, 30));
    runFor(2.0);
    EXPECT_FALSE(managedWindow("About Tavloren").found);

    XTestDriver input;
    input.moveTo(400, 300);
    runFor(0.1);
    watcher.callItem(watcher.registrations().back(), "ContextMenu");
    ASSERT_TRUE(runUntil([] { return shownMenus() == 1; }, 30)) << "the menu is up";
    // Slide, Add New Space, then Preferences...; into its submenu, and up from its first row to its last.
    for (int i = 0; i < 3; ++i) {
        input.key(XK_Down);
        runFor(0.1);
    }
    input.key(XK_Right);
    ASSERT_TRUE(runUntil([] { return shownMenus() == 2; }, 30)) << "the submenu is up";
    input.key(XK_Up);
    runFor(0.1);
    input.key(XK_Return);

    ASSERT_TRUE(runUntil([] { return managedWindow("About Tavloren").found; }, 10));
    EXPECT_TRUE(runUntil(
        [] {
            const auto about = managedWindow("About Tavloren");
            return about.above && about.sticky;
        },
        5));
}

} // namespace
