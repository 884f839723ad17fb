// A web note posted through the desktop's notification server and clicked there, with the real notifier on a
// private session bus and the coordinators over recording pads.
#include "platform/FreedesktopNotifier.hpp"
#include "recipes/IconFetcher.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/MainLoop.hpp"
#include "unit/app/AppFakes.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

// Declared ahead of the coordinators so that it outlives them.
struct NotifierParts {
    FakeNotificationServer server;
    bool serverStarted = server.start();
    FreedesktopNotifier notifier{MainLoopScheduler::shared(), {.quietSeconds = 0.1}};
};

struct NotificationClick : testing::Test, NotifierParts, CoordinatorsFixture {
    std::shared_ptr<FakePad> pad = addPad("a", "A");

    NotificationClick()
        : CoordinatorsFixture(notifier, [](const std::string&) {
              GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 80, 80);
              gdk_pixbuf_fill(pixbuf, 0);
              return wrapPicture(pixbuf);
          }) {}
    void SetUp() override { ASSERT_TRUE(serverStarted); }
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

NotificationInfo note(std::uint64_t id, bool shim, const std::string& title) {
    return NotificationInfo{.workspaceID = "A", .title = title, .body = "body of " + title, .id = id, .shim = shim};
}

TEST_F(NotificationClick, ClickingOneOfTwoNotesForwardsItsIdShowsTheWorkspaceAndClosesOnlyIt) {
    coordinators.intake.takeWebNotification(note(7, true, "first"));
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 1; }, 5));
    // Past the burst interval, so the second gets a bubble of its own.
    runFor(0.3);
    coordinators.intake.takeWebNotification(note(8, false, "second"));
    ASSERT_TRUE(runUntil([&] { return notifier.deliveredCount() == 2; }, 5));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].summary, "first");
    EXPECT_EQ(received[1].body, "body of second");
    EXPECT_TRUE(received[0].hint("image-data"));
    ASSERT_EQ(notifier.deliveredCount(), 2u);
    log.clear();

    server.invokeAction(received[0].id, "default");
    ASSERT_TRUE(runUntil([&] { return logged("a.clicked 7 shim"); }, 5));
    // The pads are in, so the workspace's pad is shown and placed at its edge.
    EXPECT_TRUE(logged("a.show") && logged("a.snap")) << testing::PrintToString(log);
    EXPECT_EQ(prefs.globalPrefs().currFocusedWorkspace, "A");
    EXPECT_FALSE(notes.note("A", 7, false));
    EXPECT_TRUE(notes.note("A", 8, false));
    ASSERT_TRUE(runUntil([&] { return !server.closeRequests().empty(); }, 5));
    EXPECT_EQ(server.closeRequests(), std::vector<std::uint32_t>{received[0].id});
    EXPECT_EQ(notifier.deliveredCount(), 1u);

    server.invokeAction(received[1].id, "default");
    ASSERT_TRUE(runUntil([&] { return logged("a.clicked 8 engine"); }, 5));
    EXPECT_EQ(notes.unreadCount("A"), 0);
    EXPECT_TRUE(runUntil([&] { return notifier.deliveredCount() == 0; }, 5));
}

} // namespace
