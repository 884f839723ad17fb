// The real program killed with SIGKILL right after another launch handed it an address while it was still
// starting, slid out and about to slide in: the launch ends only once answered, the workspace is on the disk
// by then, and the next run brings it back. The second launch comes once the program holds its name on
// the bus: one started before that takes the name itself and stays as the running program.
#include "gui/app/StoredWorkspaces.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <optional>
#include <string>

using namespace tav::test;
using nlohmann::json;

namespace {

std::optional<json> storedPadOf(const std::string& domainID) {
    for (auto& pad : storedPads())
        if (pad["domainID"] == domainID) return pad;
    return std::nullopt;
}

// Told by the bus when the program takes its name.
class NameWatch {
  public:
    NameWatch() {
        id_ = g_bus_watch_name(
            G_BUS_TYPE_SESSION, TAV_APP_ID, G_BUS_NAME_WATCHER_FLAGS_NONE,
            +[](GDBusConnection*, const char*, const char*, gpointer self) {
                static_cast<NameWatch*>(self)->owned_ = true;
            },
            +[](GDBusConnection*, const char*, gpointer self) { static_cast<NameWatch*>(self)->owned_ = false; }, this,
            nullptr);
    }
    ~NameWatch() { g_bus_unwatch_name(id_); }
    bool waitOwned(double seconds) {
        return runUntil([this] { return owned_; }, seconds);
    }
    bool waitGone(double seconds) {
        return runUntil([this] { return !owned_; }, seconds);
    }

  private:
    guint id_ = 0;
    bool owned_ = false;
};

TEST(KilledWhileStarting, AWorkspaceOpenedDuringTheStartIsStoredAndComesBack) {
    writeWorkspaces({{"w1", "p1", "http://127.0.0.1:9/a"},
                     {"w2", "p2", "http://127.0.0.1:9/b"},
                     {"w3", "p3", "http://127.0.0.1:9/c"}},
                    "w1");
    // Slid out when it last ran: the start slides the pads in.
    auto global = *storedDocument("globalPrefs");
    global["mainState"] = 1;
    writeStoredDocument("globalPrefs", global);

    NameWatch name;
    std::string padID;
    {
        ProgramUnderTest app;
        ASSERT_TRUE(name.waitOwned(60)) << "the program holds its name";
        ProgramUnderTest sender({"tavloren://opened.test/x"});
        ASSERT_TRUE(sender.waitExit(60));
        ASSERT_TRUE(sender.exitedCleanly()) << "the running program answered";
        const auto stored = storedPadOf("opened.test");
        ASSERT_TRUE(stored) << "stored before the answer";
        padID = (*stored)["padID"];
        ASSERT_EQ(kill(app.pid(), SIGKILL), 0);
        ASSERT_TRUE(app.waitExit(20));
    }
    ASSERT_TRUE(name.waitGone(20));

    // The quit writes the pads again: the next run kept the workspace.
    ProgramUnderTest again;
    ASSERT_TRUE(name.waitOwned(60));
    ProgramUnderTest secondLaunch;
    ASSERT_TRUE(secondLaunch.waitExit(60)) << "the next run is up";
    EXPECT_TRUE(again.terminate());
    const auto pad = storedPadOf("opened.test");
    ASSERT_TRUE(pad);
    EXPECT_EQ((*pad)["padID"], padID);
}

} // namespace
