// A settings switch takes one road: the panel or the workspace menu writes it in the store, and the
// workspace's live pads follow the store's announcement, as the program connects them.
#include "AppFakes.hpp"

#include "ui/settings/ConfigMenuModel.hpp"
#include "ui/settings/WorkspacePreferencesMenu.hpp"
#include "unit/ui/FakeConfigMenuHost.hpp"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

struct SwitchCase {
    const char* name;
    std::function<void(ConfigMenuModel& panel, DataStore& store, FakeConfigMenuHost& host)> flip;
    std::vector<std::string> padsOfA; // what workspace A's live pads do, in list order
};

struct SwitchReachesPad : testing::TestWithParam<SwitchCase>, CoordinatorsFixture {
    FakeConfigMenuHost host;
    ConfigMenuModel panel{store, host.seams(), nullptr};
};

TEST_P(SwitchReachesPad, TheSwitchWrittenInTheStoreReachesTheWorkspacesLivePads) {
    addPad("a", "A");
    addPad("as", "A", false);
    addPad("b", "B");
    panel.setup("A");
    GetParam().flip(panel, store, host);
    EXPECT_EQ(log, GetParam().padsOfA);
    EXPECT_TRUE(host.calls.empty()) << "the switch passes no host on its way";
}

// The workspace menu's row for a title, built over the store as it is now.
void choose(DataStore& store, FakeConfigMenuHost& host, const std::string& title) {
    auto rows = WorkspacePreferencesMenu::rows("A", store, host, host);
    for (const auto& row : rows) {
        if (row.title == title) return row.action();
        for (const auto& item : row.submenu)
            if (item.title == title) return item.action();
    }
    FAIL() << "no row " << title;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchReachesPad,
    testing::Values(
        SwitchCase{
            "SoundSwitchOff", [](auto& panel, auto&, auto&) { panel.soundSwitched(false); }, {"a.mute", "as.mute"}},
        SwitchCase{"MuteRow",
                   [](auto&, auto& store, auto& host) { choose(store, host, "Mute Current Workspace"); },
                   {"a.mute", "as.mute"}},
        SwitchCase{"NotificationsSwitchOn",
                   [](auto& panel, auto&, auto&) { panel.notificationsSwitched(true); },
                   {"a.askNotifications", "as.askNotifications"}},
        SwitchCase{"UserAgentRow",
                   [](auto&, auto& store, auto& host) { choose(store, host, "Chrome"); },
                   {"a.reload", "as.reload"}},
        SwitchCase{"PrivateModeButton",
                   [](auto& panel, auto&, auto&) { panel.togglePrivateMode(); },
                   {"a.restart", "as.restart"}},
        SwitchCase{"AutoRefreshSwitch", [](auto& panel, auto&, auto&) { panel.autoRefreshSwitched(true); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
