// The real program under Xvfb with a workspace whose service is offline when the program starts: the pad
// shows why (read off the screen), its stored address stays the service's, and once the service is online
// showing the workspace again loads it.
#include "gui/app/StoredWorkspaces.hpp"
#include "state/RecordJson.hpp"
#include "support/FakeStatusNotifierWatcher.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"
#include "support/Screenshot.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

using namespace tav::test;

namespace {

constexpr const char* workspaceID = "NOTES_4242";

void storeWorkspace(const std::string& address) {
    writeWorkspaces({{workspaceID, "PAD-NOTES-1", address}}, workspaceID);
}

std::string storedAddress() {
    for (const auto& pad : storedPads())
        if (pad.value("padID", "") == "PAD-NOTES-1") return pad.value("padURL", "");
    return "";
}

int mainState() {
    auto prefs = storedDocument("globalPrefs");
    if (!prefs || !prefs->contains("mainState")) return -1;
    return (*prefs)["mainState"].get<int>();
}

// The message's page background; nothing else the test screen shows has exactly this grey.
int messagePixels() {
    return countScreenPixels([](const Rgb& p) { return p.r == 244 && p.g == 244 && p.b == 244; });
}

TEST(UnreachablePage, APadOfflineAtStartShowsWhyAndLoadsOnceShownOnline) {
    FakeStatusNotifierWatcher tray;
    ASSERT_TRUE(tray.start());
    const int port = LoopbackServer::unusedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/inbox";
    storeWorkspace(address);

    ProgramUnderTest app;
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(runUntil([&] { return !tray.registrations().empty(); }, 30));
    ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 30)) << "the focused workspace slides in";
    EXPECT_TRUE(runUntil([] { return messagePixels() > 20000; }, 20)) << "the pad says why instead of staying empty";
    EXPECT_EQ(storedAddress(), address);

    LoopbackServer online(port);
    online.serve("/inbox", LoopbackServer::Response{.body = "<body style='background:#0a0'>inbox</body>"});
    const std::string item = tray.registrations().back();
    tray.callItem(item, "Activate");
    ASSERT_TRUE(runUntil([] { return mainState() == 1; }, 10));
    tray.callItem(item, "Activate");
    ASSERT_TRUE(runUntil([] { return mainState() == 0; }, 10));

    EXPECT_TRUE(runUntil([&] { return online.hits("/inbox") >= 1; }, 20)) << "showing the pad tries again";
    EXPECT_TRUE(runUntil([] { return messagePixels() < 1000; }, 20)) << "the page replaces the message";
    EXPECT_EQ(storedAddress(), address);
    EXPECT_TRUE(app.terminate());
}

} // namespace
