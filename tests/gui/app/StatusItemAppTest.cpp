// The real program's status item under a tray host written here: the host's icon is a window of this process,
// so a real click on it reaches the program both as an outside click and, after the release, as Activate.
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/XTestDriver.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

using namespace tav::test;

namespace {

// 0 slid in, 1 slid out, -1 not stored yet.
int mainState() {
    auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->contains("mainState")) return -1;
    return (*prefs)["mainState"].get<int>();
}

TEST(StatusItemApp, OneClickOnTheHostsIconSlidesOutOnceAndTheNextSlidesIn) {
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    Gtk::Window icon(Gtk::WINDOW_POPUP);
    icon.set_default_size(24, 24);
    icon.move(40, 400);
    icon.show();

    ProgramUnderTest app;
    ASSERT_TRUE(runUntil([&] { return !watcher.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 30));
    runFor(1.0); // the show's pause is over
    const std::string item = watcher.registrations().back();
    // A host reads the item it shows before anyone clicks it, so the program already knows the host's user
    // and lets its Activate through at once.
    ASSERT_TRUE(watcher.itemProperty(item, "Status"));

    XTestDriver input;
    input.moveTo(52, 412);
    runFor(0.1);
    // The host answers on the release, while the program takes the same click for one outside the pads. A
    // pause here would be a host that answered late: past the window in which the program counts its Activate
    // as the click that slid the pads out.
    input.click();
    watcher.callItem(item, "Activate");
    ASSERT_TRUE(runUntil([] { return mainState() == 1; }, 30));
    runFor(1.0);
    EXPECT_EQ(mainState(), 1) << "the same click must not slide the pads back in";

    input.click();
    watcher.callItem(item, "Activate");
    EXPECT_TRUE(runUntil([] { return mainState() == 0; }, 30));
}

} // namespace
